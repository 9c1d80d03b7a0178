#include "codecs/heif/heif_api.h"

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

namespace talvik {

namespace {

HeifApi api;

#if defined(_WIN32)
bool FillHeifApi() {
#define TALVIK_HEIF_LINKED(name) api.name = &::name;
  TALVIK_HEIF_FUNCTIONS(TALVIK_HEIF_LINKED)
#undef TALVIK_HEIF_LINKED
  return true;
}
#else
// Opened for the process's life: the library keeps its coders registered
// until the process ends.
bool FillHeifApi() {
  void* library = dlopen(TALVIK_HEIF_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  bool complete = true;
#define TALVIK_HEIF_FOUND(name)                                              \
  api.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
  complete = complete && api.name != nullptr;
  TALVIK_HEIF_FUNCTIONS(TALVIK_HEIF_FOUND)
#undef TALVIK_HEIF_FOUND
  return complete;
}
#endif

}  // namespace

bool LoadHeifApi() {
  static const bool loaded = FillHeifApi();
  return loaded;
}

const HeifApi& Heif() { return api; }

}  // namespace talvik
