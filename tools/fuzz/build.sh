#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build/fuzz (only the libraries without Qt).
# Installs clang and its sanitizer runtimes when they are missing.
set -euo pipefail
source "$(dirname "$0")/settings.sh"
cd "$fuzz_root"

scripts/ensure-packages cmake make clang libclang-rt-14-dev pkg-config zlib1g-dev libjpeg62-turbo-dev liblcms2-dev \
  libwebp-dev libgif-dev libtiff-dev libheif-dev libjxl-dev libimagequant-dev

jobs=${TALVIK_JOBS:-2}
cmake -S . -B "$fuzz_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -DTALVIK_SANITIZE=ON -DTALVIK_BUILD_APP=OFF -DTALVIK_BUILD_TESTS=OFF -DTALVIK_BUILD_FUZZERS=ON >/dev/null
cmake --build "$fuzz_build" -j "$jobs" --target make_seeds bmp_load_fuzzer png_load_fuzzer jpeg_load_fuzzer road_fuzzer \
  webp_load_fuzzer gif_load_fuzzer tiff_load_fuzzer heif_load_fuzzer jxl_load_fuzzer colour_profile_fuzzer \
  metadata_fuzzer
