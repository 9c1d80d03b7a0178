// A GIF file open for reading through the library, over our stream, and
// the library's failures as our messages.
#pragma once

#include "codecs/gif/gif_api.h"

#include "imaging/stream.h"

namespace talvik {

// Raises ImageException "GIF error: <the library's reason>".
[[noreturn]] void RaiseGifError(int code);

class GifFile {
public:
  // Reads the screen descriptor and the global colour table from the
  // stream's position; the stream must outlive the file. Raises "Wrong
  // image format" for a stream that is no GIF file, the library's reason
  // for a header it refuses.
  explicit GifFile(Stream& stream);
  ~GifFile();
  GifFile(const GifFile&) = delete;
  GifFile& operator=(const GifFile&) = delete;

  GifFileType& Get() { return *gif_; }
  // Raises the library's reason unless the call's result is GIF_OK.
  void Check(int result);

private:
  GifFileType* gif_ = nullptr;
};

}  // namespace talvik
