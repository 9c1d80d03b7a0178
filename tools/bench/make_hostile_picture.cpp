// Writes the small files that declare far more than they hold, which
// tools/bench/hostile_files.sh times talvik-batch on:
//
//   make_hostile_picture OUT KIND WIDTH HEIGHT [PIECE]
//
// KIND is gif-dot (a 1 x 1 frame on a WIDTH x HEIGHT screen), tiff-shared
// (tiles of PIECE pixels a side that all point at the same bytes),
// tiff-deflate (1-bit zeros in strips of PIECE rows, deflated at zlib's
// best), webp-lossless (one flat colour) or webp-dot (a 1 x 1 frame on a
// WIDTH x HEIGHT animation canvas).
#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/support/hostile_pictures.h"

namespace {

using namespace talvik::testing;

Bytes Make(const std::string& kind, uint32_t width, uint32_t height, uint32_t piece) {
  if (kind == "gif-dot") return GifDotOnScreen(width, height);
  if (kind == "tiff-shared") return TiffSharedTiles(width, height, piece);
  if (kind == "tiff-deflate") return TiffFlatDeflate(width, height, piece);
  if (kind == "webp-lossless") return WebpFlatLossless(width, height);
  if (kind == "webp-dot") return WebpDotOnCanvas(width, height);
  throw std::invalid_argument("unknown kind " + kind);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || argc > 6) {
    std::fprintf(stderr, "usage: make_hostile_picture OUT gif-dot|tiff-shared|tiff-deflate|webp-lossless|webp-dot "
                         "WIDTH HEIGHT [PIECE]\n");
    return 2;
  }
  try {
    const auto width = static_cast<uint32_t>(std::stoul(argv[3]));
    const auto height = static_cast<uint32_t>(std::stoul(argv[4]));
    const auto piece = static_cast<uint32_t>(argc > 5 ? std::stoul(argv[5]) : 256);
    const Bytes bytes = Make(argv[2], width, height, piece);
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write the file");
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "make_hostile_picture: %s\n", failure.what());
    return 1;
  }
  return 0;
}
