# shellcheck shell=bash
# How scripts/windows-libs builds each library, which sources this file.
# build_<source package> runs in the unpacked source folder with these set:
#   $entry  the library's final folder, its installation prefix
#   $stage  where it is installed meanwhile ($stage$entry)
#   $build  a build folder of its own
#   $built  the folders of the libraries built before it
#   $triplet, $toolchain, $jobs
# Each builds the static library alone: no shared library, programs, tests
# or documentation.

windows_cc=$triplet-gcc-posix

# Configures, builds and installs the CMake project of the current folder
# for Windows, with the libraries built before it in reach.
windows_cmake() {
  local IFS=";"
  cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTALVIK_WINDOWS_LIBS="${built[*]}" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$entry" "$@"
  cmake --build "$build" -j "$jobs"
  DESTDIR=$stage cmake --install "$build"
}

# zlib's own configure builds in the source folder.
build_zlib() {
  CHOST=$triplet CC=$windows_cc ./configure --static --prefix="$entry"
  make -j "$jobs" libz.a
  make install DESTDIR="$stage"
}

build_libjpeg_turbo() {
  windows_cmake -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
    -DWITH_SIMD=ON -DREQUIRE_SIMD=ON -DCMAKE_ASM_NASM_COMPILER=nasm
}

# Little CMS's autotools build: only its library, header and pkg-config file.
build_lcms2() {
  local source=$PWD
  mkdir -p "$build"
  cd "$build"
  "$source/configure" --host="$triplet" --prefix="$entry" --disable-shared --enable-static \
    --without-jpeg --without-tiff --without-zlib CC="$windows_cc"
  make -j "$jobs" -C src
  make -C src install DESTDIR="$stage"
  make -C include install DESTDIR="$stage"
  make install-pkgconfigDATA DESTDIR="$stage"
}

build_libwebp() {
  windows_cmake -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
    -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF \
    -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_LIBWEBPMUX=ON
}

# libtiff with Deflate (zlib), JPEG and WebP compression.
build_tiff() {
  windows_cmake -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF -Dcxx=OFF \
    -Dzlib=ON -Djpeg=ON -Dwebp=ON -Djpeg12=OFF -Dlibdeflate=OFF -Djbig=OFF -Dlerc=OFF -Dlzma=OFF -Dzstd=OFF \
    -Dtiff-opengl=OFF -Dsphinx=OFF
}

# giflib has a plain makefile; its library target and header are all we take.
build_giflib() {
  make -j "$jobs" CC="$windows_cc" AR="$triplet-ar" libgif.a
  install -D -m 644 gif_lib.h "$stage$entry/include/gif_lib.h"
  install -D -m 644 libgif.a "$stage$entry/lib/libgif.a"
}

# libimagequant's own configure and makefile: its static library, header
# and pkg-config file; SSE on, OpenMP off (each file is quantised in one
# thread anyway).
build_libimagequant() {
  ./configure --prefix="$entry" --enable-sse CC="$windows_cc"
  make -j "$jobs" AR="$triplet-ar" libimagequant.a imagequant.pc
  install -D -m 644 libimagequant.h "$stage$entry/include/libimagequant.h"
  install -D -m 644 libimagequant.a "$stage$entry/lib/libimagequant.a"
  install -D -m 644 imagequant.pc "$stage$entry/lib/pkgconfig/imagequant.pc"
}

build_libde265() {
  windows_cmake -DENABLE_SDL=OFF -DENABLE_DECODER=OFF -DENABLE_ENCODER=OFF
}

# Writes a meson cross file for the toolchain's compilers.
meson_cross_file() {
  cat >"$1" <<CROSS
[binaries]
c = '$windows_cc'
cpp = '$triplet-g++-posix'
ar = '$triplet-ar'
strip = '$triplet-strip'
windres = '$triplet-windres'
nasm = 'nasm'

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
CROSS
}

# dav1d, the AV1 decoder libheif reads AVIF with: 8- and 10/12-bit, with its
# SIMD code (nasm), no programs.
build_dav1d() {
  mkdir -p "$build"
  meson_cross_file "$build/cross.txt"
  meson setup "$build" --cross-file "$build/cross.txt" --prefix="$entry" --libdir=lib --buildtype=release \
    --default-library=static -Denable_tools=false -Denable_tests=false -Denable_examples=false -Denable_docs=false
  ninja -C "$build" -j "$jobs"
  DESTDIR=$stage meson install -C "$build" --no-rebuild
}

# libaom's encoder alone (dav1d decodes), with its SIMD code chosen when it
# runs, as Debian's own build has it.
build_aom() {
  windows_cmake -DENABLE_DOCS=0 -DENABLE_EXAMPLES=0 -DENABLE_TESTS=0 -DENABLE_TESTDATA=0 -DENABLE_TOOLS=0 \
    -DCONFIG_AV1_DECODER=0 -DENABLE_NASM=1 -DAOM_TARGET_CPU=x86_64
}

# Brotli's CMake build makes shared and static libraries alike: the static
# ones are kept under the names its pkg-config files give.
build_brotli() {
  windows_cmake -DBROTLI_DISABLE_TESTS=ON
  local lib=$stage$entry/lib name
  for name in brotlicommon brotlidec brotlienc; do
    mv "$lib/lib$name-static.a" "$lib/lib$name.a"
  done
  rm -f "$lib/"*.dll.a
}

build_highway() {
  windows_cmake -DHWY_ENABLE_TESTS=OFF -DHWY_ENABLE_EXAMPLES=OFF -DHWY_ENABLE_CONTRIB=OFF -DBUILD_TESTING=OFF
}

# libjxl's decoder and encoder over the Brotli, Highway and Little CMS built
# before it; no programs, plug-ins or JPEG transcoding helpers. Its objects
# take Little CMS's header folder from the library target's own include
# folders, which a found library leaves empty: it is given to them.
build_jpeg_xl() {
  local folder lcms_include=
  for folder in "${built[@]}"; do
    [[ $folder != */lcms2-* ]] || lcms_include=$folder/include
  done
  windows_cmake -DCMAKE_CXX_FLAGS="-isystem $lcms_include" -DBUILD_TESTING=OFF -DJPEGXL_ENABLE_TOOLS=OFF -DJPEGXL_ENABLE_DEVTOOLS=OFF \
    -DJPEGXL_ENABLE_BENCHMARK=OFF -DJPEGXL_ENABLE_EXAMPLES=OFF -DJPEGXL_ENABLE_MANPAGES=OFF \
    -DJPEGXL_ENABLE_SJPEG=OFF -DJPEGXL_ENABLE_OPENEXR=OFF -DJPEGXL_ENABLE_SKCMS=OFF -DJPEGXL_ENABLE_VIEWERS=OFF \
    -DJPEGXL_ENABLE_PLUGINS=OFF -DJPEGXL_ENABLE_DOXYGEN=OFF -DJPEGXL_ENABLE_JNI=OFF -DJPEGXL_BUNDLE_LIBPNG=OFF \
    -DJPEGXL_FORCE_SYSTEM_BROTLI=ON -DJPEGXL_FORCE_SYSTEM_HWY=ON -DJPEGXL_FORCE_SYSTEM_LCMS2=ON \
    -DJPEGXL_ENABLE_FUZZERS=OFF -DJPEGXL_ENABLE_COVERAGE=OFF
}

# libheif with HEVC decoding through libde265, AV1 decoding through dav1d
# and AV1 encoding through libaom, all linked in; no HEVC encoder, no
# plugins loaded at run time.
build_libheif() {
  windows_cmake -DWITH_LIBDE265=ON -DWITH_LIBDE265_PLUGIN=OFF -DWITH_X265=OFF -DWITH_DAV1D=ON \
    -DWITH_DAV1D_PLUGIN=OFF -DWITH_AOM_ENCODER=ON -DWITH_AOM_ENCODER_PLUGIN=OFF -DWITH_AOM_DECODER=OFF \
    -DWITH_SvtEnc=OFF -DWITH_RAV1E=OFF -DENABLE_PLUGIN_LOADING=OFF -DWITH_EXAMPLES=OFF -DBUILD_TESTING=OFF
}

# Removes what an installation brings besides headers, static libraries and
# the files that find them (programs, manual pages, documentation).
prune_install() {
  rm -rf "$1/bin" "$1/share/man" "$1/share/doc"
}
