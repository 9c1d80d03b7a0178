#include "codecs/heif/heif_api.h"

#include "codecs/late/late_library.h"

namespace talvik {

namespace {

HeifApi api;

bool FillHeifApi(HeifApi& table) {
#if defined(_WIN32)
  TALVIK_HEIF_FUNCTIONS(TALVIK_LATE_LINKED)
  return true;
#else
  void* library = OpenLateLibrary(TALVIK_HEIF_LIBRARY);
  if (library == nullptr) return false;
  bool complete = true;
  TALVIK_HEIF_FUNCTIONS(TALVIK_LATE_FOUND)
  return complete;
#endif
}

}  // namespace

bool LoadHeifApi() {
  static const bool loaded = FillHeifApi(api);
  return loaded;
}

const HeifApi& Heif() { return api; }

}  // namespace talvik
