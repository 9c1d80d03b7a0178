// A picture's 256 colours or fewer, chosen by libimagequant, and every
// pixel's index into them, dithered (Floyd-Steinberg at the library's full
// level, as its own tools do by default: a photograph keeps its shades
// rather than showing bands). A picture of 256 colours or fewer keeps
// them exactly. GIF keeps one transparent colour and no partial alpha: a
// pixel below half opacity becomes transparent, the others opaque.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace talvik {

struct GifPalette {
  // Red, green, blue of each entry.
  std::vector<std::array<uint8_t, 3>> colours;
  // The entry that stands for transparency; -1 for none.
  int transparent = -1;
  // One index a pixel, rows top to bottom.
  std::vector<uint8_t> indices;
};

// rgba: width x height pixels of straight 8-bit RGBA, which the alpha rule
// above changes in place. speed: the library's 1 (slowest, best) to 10, or
// 0 for its own default. Raises "GIF encoder error: <reason>".
GifPalette QuantisePicture(std::vector<uint8_t>& rgba, uint32_t width, uint32_t height, int speed);

}  // namespace talvik
