// The raster layout that keeps a PNG file's precision and transparency.
#pragma once

#include "codecs/png/png_constants.h"
#include "imaging/raw_image_description.h"

namespace talvik {

// Gray files get a gray layout of their own depth, colour files 8 or 16 bits
// per channel in the B, G, R(, A) order of the standard 32-bit layout, palette
// files the 32-bit layout; alpha is there when the file has an alpha channel
// or a tRNS chunk (hasTransparency).
RawImageDescription PngRasterDescription(const PngHeader& header, bool hasTransparency);

// Raises "Image too large" when that layout cannot fit the raster limit.
void CheckPngRasterSize(const PngHeader& header, bool hasTransparency);

}  // namespace talvik
