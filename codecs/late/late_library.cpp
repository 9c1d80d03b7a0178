#include "codecs/late/late_library.h"

#include <dlfcn.h>

namespace talvik {

void* OpenLateLibrary(const char* name) { return dlopen(name, RTLD_NOW | RTLD_LOCAL); }

void* LateSymbol(void* library, const char* name) { return dlsym(library, name); }

}  // namespace talvik
