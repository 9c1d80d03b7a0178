// The canvas copy of one raster stretched onto another: nearest-neighbour
// selection, no blending, no key-colour masking.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/raster_image.h"

namespace talvik {

// How a source with partial alpha lands in the target.
enum class PartialAlpha {
  KeepStraight,  // the source's own colours and alpha
  OverBlack,     // colours composited over black (premultiplied by alpha)
};

// The source column (or row) for target column x: centre sampling,
// floor((2x + 1) * sourceSize / (2 * targetSize)).
uint32_t SampleIndex(uint32_t x, uint32_t sourceSize, uint32_t targetSize);
// SampleIndex for each target column.
std::vector<uint32_t> SampleIndexes(uint32_t sourceSize, uint32_t targetSize);

// True when the source has an alpha channel whose values are neither all
// opaque nor all transparent: some value strictly between, or both extremes.
bool HasPartialAlpha(RasterImage& source);

// Draws the whole source stretched over the whole target. Sources without
// partial alpha are copied as they are (alpha included where the target keeps
// alpha); sources with partial alpha follow the mode.
void StretchDraw(RasterImage& target, RasterImage& source, PartialAlpha mode);

}  // namespace talvik
