// Rows of interleaved 8-bit samples (red, green, blue and, with alpha,
// alpha) moved straight into and out of the bytes of a raster store with a
// byte layout (an image that answers a DirectLayout). A sample widened by repeating its byte and narrowed back to
// its high byte is the byte itself, so this stores and fetches exactly what
// the rows' colours would.
#pragma once

#include <cstdint>

#include "imaging/abstract_image.h"

namespace talvik {

// Stores a row of image.Width() pixels as row y and answers true, or
// answers false (storing nothing) when the image has no byte layout (or the
// fast paths are off), or y is outside the image.
bool StoreInterleavedRow(AbstractImage& image, int y, const uint8_t* row, bool hasAlpha);

// Fills row with the samples of row y (alpha 0xFF where the layout has none)
// and answers true, or answers false under the same conditions.
bool FetchInterleavedRow(AbstractImage& image, int y, uint8_t* row, bool hasAlpha);

}  // namespace talvik
