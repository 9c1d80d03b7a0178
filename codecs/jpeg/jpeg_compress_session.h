// One libjpeg compression object with its error manager and stream
// destination. The object is destroyed with the session, on every exit path.
#pragma once

#include "codecs/jpeg/jpeg_error_manager.h"
#include "codecs/jpeg/jpeg_library.h"
#include "codecs/jpeg/jpeg_stream_destination.h"
#include "imaging/stream.h"

namespace talvik {

class JpegCompressSession {
public:
  // Creates the object and directs its output to stream. Raises "JPEG
  // error" when the library cannot create it.
  explicit JpegCompressSession(Stream& stream);
  ~JpegCompressSession();
  JpegCompressSession(const JpegCompressSession&) = delete;
  JpegCompressSession& operator=(const JpegCompressSession&) = delete;

  jpeg_compress_struct& Info() { return info_; }

  // Runs libjpeg calls (see CallJpegLibrary); a library failure raises "JPEG error".
  template <typename Call>
  void Guard(Call&& call) {
    GuardJpegCall(errors_, call);
  }

private:
  jpeg_compress_struct info_{};
  JpegErrorManager errors_{};
  JpegStreamDestination destination_{};
};

}  // namespace talvik
