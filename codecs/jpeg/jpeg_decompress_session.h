// One libjpeg decompression object with everything it points to: the error
// manager, the stream source and the decoder limits. The object is destroyed
// with the session, on every exit path.
#pragma once

#include "codecs/jpeg/jpeg_error_manager.h"
#include "codecs/jpeg/jpeg_library.h"
#include "codecs/jpeg/jpeg_stream_source.h"
#include "imaging/stream.h"

namespace talvik {

class JpegDecompressSession {
public:
  // Creates the object and puts the source on stream at its current
  // position. Raises "JPEG error" when the library cannot create it.
  explicit JpegDecompressSession(Stream& stream);
  ~JpegDecompressSession();
  JpegDecompressSession(const JpegDecompressSession&) = delete;
  JpegDecompressSession& operator=(const JpegDecompressSession&) = delete;

  jpeg_decompress_struct& Info() { return info_; }

  // Runs libjpeg calls (see CallJpegLibrary); a library failure raises "JPEG error".
  template <typename Call>
  void Guard(Call&& call) {
    GuardJpegCall(errors_, call);
  }

  // The kinds of the library's warnings about the data so far.
  JpegWarnings Warnings() const { return errors_.warnings; }

private:
  jpeg_decompress_struct info_{};
  JpegErrorManager errors_{};
  JpegStreamSource source_{};
  jpeg_progress_mgr monitor_{};
};

}  // namespace talvik
