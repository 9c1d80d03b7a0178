// Rows of 8-bit RGB and RGBA files go straight into the bytes of a raster
// store with a byte layout. Each sample byte widened by repetition and
// narrowed back to its high byte is the byte itself, so this writes exactly
// what storing the row's colours would.
#pragma once

#include <cstdint>

#include "imaging/abstract_image.h"

namespace talvik::png {

// Stores the unfiltered row of pixels samples as image row y and answers
// true, or answers false (storing nothing) when the image or the format does
// not allow it.
bool StoreRowDirect(AbstractImage& image, uint8_t colorType, uint8_t bitDepth, int y, const uint8_t* row,
                    uint32_t pixels);

}  // namespace talvik::png
