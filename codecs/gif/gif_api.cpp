#include "codecs/gif/gif_api.h"

#include "imaging/exception.h"

namespace talvik {

namespace {

GifApi api;

bool FillGifApi(GifApi& table) {
#if defined(_WIN32)
  TALVIK_GIF_FUNCTIONS(TALVIK_LATE_LINKED)
  return true;
#else
  void* library = OpenLateLibrary(TALVIK_GIF_LIBRARY);
  if (library == nullptr) return false;
  bool complete = true;
  TALVIK_GIF_FUNCTIONS(TALVIK_LATE_FOUND)
  return complete;
#endif
}

}  // namespace

const GifApi& Gif() {
  static const bool loaded = FillGifApi(api);
  if (!loaded) throw ImageException("GIF error: the library could not be opened");
  return api;
}

}  // namespace talvik
