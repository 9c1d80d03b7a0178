# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (POSIX thread
# model, which the standard threads need) and runs the built programs, test
# discovery and ctest under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TALVIK_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TALVIK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TALVIK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TALVIK_MINGW_TRIPLET}-windres)

# Libraries and headers (zlib) come from the mingw-w64 tree only.
set(CMAKE_FIND_ROOT_PATH /usr/${TALVIK_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Self-contained programs: the C++ runtime, threads and zlib are linked in,
# so nothing but the system's own DLLs is needed to start them (wine would
# lend its own zlib1.dll, Windows has none).
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(ZLIB_USE_STATIC_LIBS ON)

# wine runs the programs in a prefix of its own inside the build folder, never
# the user's, without a display and without offering to install its
# browser and .NET add-ons.
set(CMAKE_CROSSCOMPILING_EMULATOR
    env -u DISPLAY -u WAYLAND_DISPLAY
    WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
    wine)
