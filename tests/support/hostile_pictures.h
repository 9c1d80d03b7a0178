// Small files that declare far more than they hold, as an attacker makes
// them: for the tests of what a file may cost and for the hostile-file
// benchmark (tools/bench/make_hostile_picture). Each is made at any size, so
// the tests take small ones and the benchmark the ones that cost most.
#pragma once

#include <cstdint>

#include "tests/support/fixture_bytes.h"

namespace talvik::testing {

// A GIF whose logical screen is width x height, with one frame of 1 x 1
// pixel at its top left.
Bytes GifDotOnScreen(uint32_t width, uint32_t height);

// A tiled 8-bit grey TIFF, deflated, whose tile offsets all point at the
// same bytes: one tile of zeros stands for every tile.
Bytes TiffSharedTiles(uint32_t width, uint32_t height, uint32_t tileSide);

// A 1-bit grey TIFF of zeros in strips of `rowsPerStrip` rows, each
// deflated at zlib's best: the most pixels a byte of a real file can give.
Bytes TiffFlatDeflate(uint32_t width, uint32_t height, uint32_t rowsPerStrip);

// A lossless WebP of one flat colour.
Bytes WebpFlatLossless(uint32_t width, uint32_t height);

// An animated WebP whose canvas is width x height, with one frame of 1 x 1
// pixel.
Bytes WebpDotOnCanvas(uint32_t width, uint32_t height);

}  // namespace talvik::testing
