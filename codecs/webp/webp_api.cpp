#include "codecs/webp/webp_api.h"

#include "imaging/exception.h"

namespace talvik {

namespace {

WebpApi api;

bool FillWebpApi(WebpApi& table) {
#if defined(_WIN32)
  TALVIK_WEBP_FUNCTIONS(TALVIK_LATE_LINKED)
  TALVIK_WEBPDEMUX_FUNCTIONS(TALVIK_LATE_LINKED)
  TALVIK_WEBPMUX_FUNCTIONS(TALVIK_LATE_LINKED)
  return true;
#else
  bool complete = true;
  void* library = OpenLateLibrary(TALVIK_WEBP_LIBRARY);
  if (library == nullptr) return false;
  TALVIK_WEBP_FUNCTIONS(TALVIK_LATE_FOUND)
  library = OpenLateLibrary(TALVIK_WEBPDEMUX_LIBRARY);
  if (library == nullptr) return false;
  TALVIK_WEBPDEMUX_FUNCTIONS(TALVIK_LATE_FOUND)
  library = OpenLateLibrary(TALVIK_WEBPMUX_LIBRARY);
  if (library == nullptr) return false;
  TALVIK_WEBPMUX_FUNCTIONS(TALVIK_LATE_FOUND)
  return complete;
#endif
}

}  // namespace

const WebpApi& Webp() {
  static const bool loaded = FillWebpApi(api);
  if (!loaded) throw ImageException("WebP error: the library could not be opened");
  return api;
}

}  // namespace talvik
