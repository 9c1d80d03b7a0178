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

build_libde265() {
  windows_cmake -DENABLE_SDL=OFF -DENABLE_DECODER=OFF -DENABLE_ENCODER=OFF
}

# libheif with HEVC decoding through libde265 linked in; no encoders, no
# AV1, no plugins loaded at run time.
build_libheif() {
  windows_cmake -DWITH_LIBDE265=ON -DWITH_LIBDE265_PLUGIN=OFF -DWITH_X265=OFF -DWITH_DAV1D=OFF \
    -DWITH_AOM_ENCODER=OFF -DWITH_AOM_DECODER=OFF -DWITH_SvtEnc=OFF -DWITH_RAV1E=OFF \
    -DENABLE_PLUGIN_LOADING=OFF -DWITH_EXAMPLES=OFF -DBUILD_TESTING=OFF
}

# Removes what an installation brings besides headers, static libraries and
# the files that find them (programs, manual pages, documentation).
prune_install() {
  rm -rf "$1/bin" "$1/share/man" "$1/share/doc"
}
