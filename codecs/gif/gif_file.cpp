/*
 * Opens a GIF through the library with the caller's Stream as its user data, so the library's
 * reads come back through ReadFromStream, and turns the library's failure codes into exceptions.
 */
#include "codecs/gif/gif_file.h"

#include <string>

#include "imaging/exception.h"
#include "imaging/image_handler.h"

namespace talvik {

namespace {

int ReadFromStream(GifFileType* gif, GifByteType* buffer, int count) {
  if (count <= 0) return 0;
  return static_cast<int>(static_cast<Stream*>(gif->UserData)->Read(buffer, static_cast<size_t>(count)));
}

}  // namespace

void RaiseGifError(int code) {
  const char* reason = Gif().GifErrorString(code);
  throw ImageException(std::string("GIF error: ") + (reason != nullptr ? reason : "unknown failure"));
}

GifFile::GifFile(Stream& stream) {
  int error = 0;
  gif_ = Gif().DGifOpen(&stream, ReadFromStream, &error);
  if (gif_ == nullptr) {
    if (error == D_GIF_ERR_NOT_GIF_FILE) RaiseWrongImageFormat();
    RaiseGifError(error);
  }
}

// Runs only if the constructor returned normally, so gif_ is not null here.
GifFile::~GifFile() {
  int error = 0;
  Gif().DGifCloseFile(gif_, &error);
}

void GifFile::Check(int result) {
  if (result != GIF_OK) RaiseGifError(gif_->Error);
}

}  // namespace talvik
