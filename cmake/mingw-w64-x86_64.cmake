# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (POSIX thread
# model, which the standard threads need) and runs the built programs, test
# discovery and ctest under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TALVIK_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TALVIK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TALVIK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TALVIK_MINGW_TRIPLET}-windres)

# Libraries and headers come from the folders of the libraries built for
# Windows by scripts/windows-libs (TALVIK_WINDOWS_LIBS, a list), then from the
# mingw-w64 tree; never from the build machine's own.
set(CMAKE_FIND_ROOT_PATH ${TALVIK_WINDOWS_LIBS} /usr/${TALVIK_MINGW_TRIPLET})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TALVIK_WINDOWS_LIBS)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config, too, reads only those libraries' files.
set(TALVIK_WINDOWS_PKG_CONFIG_LIBDIR ${TALVIK_WINDOWS_LIBS})
list(TRANSFORM TALVIK_WINDOWS_PKG_CONFIG_LIBDIR APPEND /lib/pkgconfig)
string(REPLACE ";" ":" TALVIK_WINDOWS_PKG_CONFIG_LIBDIR "${TALVIK_WINDOWS_PKG_CONFIG_LIBDIR}")
set(ENV{PKG_CONFIG_LIBDIR} "${TALVIK_WINDOWS_PKG_CONFIG_LIBDIR}")
set(ENV{PKG_CONFIG_PATH} "")
unset(ENV{PKG_CONFIG_SYSROOT_DIR})

# Self-contained programs: the C++ runtime, threads and the C libraries
# (zlib, libjpeg, ...) are linked in, so nothing but the system's own DLLs is
# needed to start them (wine would lend its own zlib1.dll, Windows has none).
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(ZLIB_USE_STATIC_LIBS ON)

# wine runs the programs in a prefix of its own inside the build folder, never
# the user's, without a display and without offering to install its
# browser and .NET add-ons.
set(CMAKE_CROSSCOMPILING_EMULATOR
    env -u DISPLAY -u WAYLAND_DISPLAY
    WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
    wine)
