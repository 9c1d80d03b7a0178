// Packs one image row into the pixel bytes of a stored BMP line.
#pragma once

#include <cstdint>

#include "imaging/raster_accessors.h"
#include "imaging/rgba16.h"

namespace talvik {

// Pixel bytes of a row, before padding to four bytes.
uint64_t BmpRowBytes(uint8_t colorDepth, uint32_t width);

// Depths 1, 4, 8. The line must start zeroed for 1 and 4 bits.
void PackIndexRow(const uint8_t* indexes, uint32_t width, uint8_t colorDepth, uint8_t* line);

// Depths 15, 16, 24, 32; channels narrowed to their high byte.
void PackColorRow(const Rgba16* colors, uint32_t width, uint8_t colorDepth, uint8_t* line);

// True when PackDirectRow serves the depth.
bool PacksDirectRows(uint8_t colorDepth);
// Depths 24 and 32, from the bytes of a raster row in a byte layout: the
// same bytes PackColorRow makes of that row's colours (alpha 0xFF where the
// layout has none).
void PackDirectRow(const uint8_t* pixels, const DirectPixelLayout& layout, uint32_t width, uint8_t colorDepth,
                   uint8_t* line);

}  // namespace talvik
