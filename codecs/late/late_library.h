// A shared library opened when a codec first needs it, rather than linked:
// loading some libraries (and those they link) costs milliseconds at every
// start of a process that may never read a file of theirs. A codec lists
// the functions it calls (an X-macro list), declares a table of pointers to
// them (TALVIK_LATE_MEMBER), defines the function that fills it
// (TALVIK_LATE_FILL) and reaches it through LateTable. Where the build links
// the library statically (Windows) the table holds the linked functions.
#pragma once

namespace talvik {

// The library's handle, opened for the process's life (its coders may stay
// registered until the process ends); null when it cannot be opened.
void* OpenLateLibrary(const char* name);

// The library's function of that name, or null.
void* LateSymbol(void* library, const char* name);

// Raises ImageException with the message.
[[noreturn]] void RaiseLateLibraryMissing(const char* message);

// The table, filled by `fill` on the first call; raises ImageException
// `failure` (on every call) when the library or one of its functions is
// missing. One call site for each table.
template <typename Table, typename Fill>
const Table& LateTable(Fill fill, const char* failure) {
  static Table table;
  static const bool loaded = fill(table);
  if (!loaded) RaiseLateLibraryMissing(failure);
  return table;
}

}  // namespace talvik

// A table member for each function of a library's list.
#define TALVIK_LATE_MEMBER(name) decltype(&::name) name = nullptr;
#define TALVIK_LATE_FOUND(name)                                                  \
  table.name = reinterpret_cast<decltype(&::name)>(LateSymbol(library, #name)); \
  complete = complete && table.name != nullptr;
#define TALVIK_LATE_LINKED(name) table.name = &::name;

// Defines `bool fillName(Table& table)`, which fills the table's members of
// the list FUNCTIONS from the library of that versioned name (or with the
// linked functions, on Windows); false when one is missing.
#if defined(_WIN32)
#define TALVIK_LATE_FILL(fillName, Table, FUNCTIONS, libraryName) \
  bool fillName(Table& table) {                                  \
    FUNCTIONS(TALVIK_LATE_LINKED)                                \
    return true;                                                 \
  }
#else
#define TALVIK_LATE_FILL(fillName, Table, FUNCTIONS, libraryName) \
  bool fillName(Table& table) {                                  \
    void* library = ::talvik::OpenLateLibrary(libraryName);      \
    if (library == nullptr) return false;                        \
    bool complete = true;                                        \
    FUNCTIONS(TALVIK_LATE_FOUND)                                 \
    return complete;                                             \
  }
#endif
