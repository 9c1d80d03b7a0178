/*
 * Thin wrappers over the POSIX dynamic loader, and the raising of the failure message.
 */
#include "codecs/late/late_library.h"

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

#include "imaging/exception.h"

namespace talvik {

#if !defined(_WIN32)
// RTLD_NOW makes unresolved symbols fail here rather than at a later call.
void* OpenLateLibrary(const char* name) { return dlopen(name, RTLD_NOW | RTLD_LOCAL); }

void* LateSymbol(void* library, const char* name) { return dlsym(library, name); }
#endif

void RaiseLateLibraryMissing(const char* message) { throw ImageException(message); }

}  // namespace talvik
