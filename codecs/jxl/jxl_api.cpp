#include "codecs/jxl/jxl_api.h"

#include "imaging/exception.h"

namespace talvik {

namespace {

JxlApi api;

bool FillJxlApi(JxlApi& table) {
#if defined(_WIN32)
  TALVIK_JXL_FUNCTIONS(TALVIK_LATE_LINKED)
  return true;
#else
  void* library = OpenLateLibrary(TALVIK_JXL_LIBRARY);
  if (library == nullptr) return false;
  bool complete = true;
  TALVIK_JXL_FUNCTIONS(TALVIK_LATE_FOUND)
  return complete;
#endif
}

}  // namespace

const JxlApi& Jxl() {
  static const bool loaded = FillJxlApi(api);
  if (!loaded) throw ImageException("JPEG XL error: the library could not be opened");
  return api;
}

}  // namespace talvik
