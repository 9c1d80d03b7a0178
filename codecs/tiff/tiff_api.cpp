#include "codecs/tiff/tiff_api.h"

#include "imaging/exception.h"

namespace talvik {

namespace {

TiffApi api;

bool FillTiffApi(TiffApi& table) {
#if defined(_WIN32)
  TALVIK_TIFF_FUNCTIONS(TALVIK_LATE_LINKED)
  return true;
#else
  void* library = OpenLateLibrary(TALVIK_TIFF_LIBRARY);
  if (library == nullptr) return false;
  bool complete = true;
  TALVIK_TIFF_FUNCTIONS(TALVIK_LATE_FOUND)
  return complete;
#endif
}

}  // namespace

const TiffApi& Tiff() {
  static const bool loaded = FillTiffApi(api);
  if (!loaded) throw ImageException("TIFF error: the library could not be opened");
  return api;
}

}  // namespace talvik
