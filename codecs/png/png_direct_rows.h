// Rows of 8-bit RGB and RGBA files go straight into (and out of) the bytes
// of a raster store with a byte layout. Each sample byte widened by repetition and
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

// The writer's way back: fills row with the samples of image row y as the
// file's 8-bit RGB or RGBA pixels (alpha 0xFF where the layout has none) and
// answers true, or answers false when the image or the format does not allow it.
bool FillRowDirect(AbstractImage& image, uint8_t colorType, uint8_t bitDepth, int y, uint8_t* row);

}  // namespace talvik::png
