// A shared library opened when a codec first needs it, rather than linked:
// loading some libraries (and those they link) costs milliseconds at every
// start of a process that may never read a file of theirs. A codec lists
// the functions it calls in a table of pointers (TALVIK_LATE_MEMBER), which
// FillLateTable fills from the library opened by its versioned name; where
// the build links the library statically (Windows) the codec fills the
// table with the linked functions instead.
#pragma once

namespace talvik {

// The library's handle, opened for the process's life (its coders may stay
// registered until the process ends); null when it cannot be opened.
void* OpenLateLibrary(const char* name);

// The library's function of that name, or null.
void* LateSymbol(void* library, const char* name);

}  // namespace talvik

// A table member for each function of a library's list.
#define TALVIK_LATE_MEMBER(name) decltype(&::name) name = nullptr;
// Fills a member from the opened library `library` into the table `table`,
// and clears `complete` when the library lacks it.
#define TALVIK_LATE_FOUND(name)                                                  \
  table.name = reinterpret_cast<decltype(&::name)>(LateSymbol(library, #name)); \
  complete = complete && table.name != nullptr;
// Fills a member with the linked function.
#define TALVIK_LATE_LINKED(name) table.name = &::name;
