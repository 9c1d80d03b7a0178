// Writes the hand-made PNG files that tools/bench/hostile_files.sh times the
// thumbnail road on:
//
//   make_hostile_png OUT.png WIDTH HEIGHT BIT_DEPTH COLOUR_TYPE [LAYOUT [COUNT]]
//
// The image is a gradient, deflated in one piece. LAYOUT "empty-idat" puts
// COUNT empty IDAT chunks before the image data, "unknown" COUNT empty
// ancillary chunks of an unknown type, and "byte-chunks" cuts the image data
// into IDAT chunks of one byte each.
#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/support/png_file_builder.h"

namespace {

using namespace talvik::testing;

// Bytes per pixel of the colour types (grey, RGB, palette, grey and alpha, RGBA) at 8 bits.
size_t SamplesPerPixel(int colourType) {
  switch (colourType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
  }
}

Bytes GradientData(uint32_t width, uint32_t height, int bitDepth, int colourType) {
  const size_t rowBytes = (size_t{width} * SamplesPerPixel(colourType) * bitDepth + 7) / 8;
  Bytes raw;
  raw.reserve((rowBytes + 1) * height);
  for (uint32_t y = 0; y < height; ++y) {
    raw.push_back(0);
    for (size_t i = 0; i < rowBytes; ++i) raw.push_back(static_cast<uint8_t>((i * 255 / rowBytes + y) & 0xFF));
  }
  return Zlib(raw, 9);
}

void Put(std::ofstream& out, const Bytes& bytes) {
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || argc > 8) {
    std::fprintf(stderr, "usage: make_hostile_png OUT.png WIDTH HEIGHT BIT_DEPTH COLOUR_TYPE "
                         "[empty-idat COUNT | unknown COUNT | byte-chunks]\n");
    return 2;
  }
  try {
    const auto width = static_cast<uint32_t>(std::stoul(argv[2]));
    const auto height = static_cast<uint32_t>(std::stoul(argv[3]));
    const int bitDepth = std::stoi(argv[4]);
    const int colourType = std::stoi(argv[5]);
    const std::string layout = argc > 6 ? argv[6] : "";
    const unsigned long count = argc > 7 ? std::stoul(argv[7]) : 0;
    std::ofstream out(argv[1], std::ios::binary);
    Put(out, Signature());
    Put(out, Ihdr(width, height, static_cast<uint8_t>(bitDepth), static_cast<uint8_t>(colourType)));
    const Bytes empty = Chunk(layout == "unknown" ? "zzZz" : "IDAT", {});
    if (layout == "empty-idat" || layout == "unknown")
      for (unsigned long i = 0; i < count; ++i) Put(out, empty);
    const Bytes data = GradientData(width, height, bitDepth, colourType);
    if (layout == "byte-chunks")
      for (uint8_t byte : data) Put(out, Chunk("IDAT", {byte}));
    else
      Put(out, Chunk("IDAT", data));
    Put(out, Iend());
    if (!out) throw std::runtime_error("cannot write the file");
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "make_hostile_png: %s\n", failure.what());
    return 1;
  }
  return 0;
}
