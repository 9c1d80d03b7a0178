// Resampling a whole image held in memory, for tools and tests; the same
// work, and the same bytes, as streaming its rows through a RowResampler.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/resample/resample_filter.h"
#include "imaging/resample/resample_options.h"
#include "imaging/row_source.h"

namespace talvik {

// `pixels` holds layout.height rows of layout.RowBytes() bytes. Answers the
// target's rows packed the same way (ResampledLayout). Raises ImageException
// as RowResampler does, and "Image too large (W x H)" when the target would
// take more than kMaxRasterBytes.
std::vector<uint8_t> ResampleImage(const RowLayout& layout, const uint8_t* pixels, uint32_t targetWidth,
                                   uint32_t targetHeight, ResampleFilter filter, ResampleOptions options = {});

}  // namespace talvik
