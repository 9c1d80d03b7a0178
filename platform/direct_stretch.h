// The stretch copy between two rasters of byte layouts: only the sampled
// pixels are read, byte by byte, with no colour conversion in between.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/raster_image.h"

namespace talvik {

// Both rasters have byte layouts the direct path serves.
bool CanStretchDirect(RasterImage& target, RasterImage& source);

// Target pixel (x, y) gets source pixel (columns[x], rows[y]), composited
// over black when asked; writes exactly the bytes the per-pixel colour path
// writes. Answers whether every pixel drawn was fully opaque (or the source
// has no alpha): compositing over black would have changed none of them.
bool StretchDirect(RasterImage& target, RasterImage& source, const std::vector<uint32_t>& columns,
                   const std::vector<uint32_t>& rows, bool overBlack);

}  // namespace talvik
