// How the PNG encoder writes a result when files are to be small: the
// colour type and depth that keep every pixel exactly in the fewest bits,
// and the filters and deflate settings that suit the content.
//
//   - grey and opaque: grey at the smallest depth (1, 2, 4 or 8 bits) whose
//     levels hold every level exactly, unless a palette of the levels
//     needs fewer bits;
//   - at most 256 colours (alpha included): a palette at the smallest depth
//     that indexes them, its transparent entries first so that the tRNS
//     chunk is no longer than they are;
//   - more: 8-bit grey and alpha, RGB or RGBA, whichever keeps every pixel.
//
// Palettes, depths below 8 bits, and flat art and text (whose pixels mostly
// repeat the one on their left) are not filtered: row filters turn a flat
// picture's few repeating byte patterns into many. They are deflated with
// zlib's search for repeated runs and shapes of letters and controls, at
// its highest level for rows packed below a byte a pixel, at a middle one
// otherwise. A photograph's 8-bit rows are filtered adaptively and
// deflated as runs (quick, and little larger).
#pragma once

#include <cstdint>
#include <vector>

#include "codecs/png/png_colour_census.h"
#include "codecs/png/zlib_streams.h"

namespace talvik::png {

struct PngCompactPlan {
  uint8_t colorType = 0;
  uint8_t bitDepth = 0;
  // The palette of an indexed file; entries [0, transparentEntries) have
  // alpha below 255.
  std::vector<ColourKey> palette;
  uint32_t transparentEntries = 0;
  bool adaptiveFilters = false;
  int zlibLevel = 0;
  DeflateStrategy strategy = DeflateStrategy::dsDefault;

  uint32_t BitsPerPixel() const;
};

// The spacing of the 8-bit levels that grey of the depth (1, 2, 4 or 8
// bits) holds exactly: 255, 85, 17 or 1.
uint32_t GreyStep(uint8_t depth);

// pngLevel: the zlib level asked for (0 to 9), or kFormatsOwnChoice.
PngCompactPlan ChooseCompactPlan(const PngColourCensus& census, int pngLevel);

}  // namespace talvik::png
