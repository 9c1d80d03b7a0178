/*
 * Resamples a whole image through a RowResampler, which writes straight into one packed buffer
 * sized from its target layout.
 */
#include "imaging/resample/resample_image.h"

#include "imaging/resample/row_resampler.h"
#include "imaging/size_limits.h"

namespace talvik {

std::vector<uint8_t> ResampleImage(const RowLayout& layout, const uint8_t* pixels, uint32_t targetWidth,
                                   uint32_t targetHeight, ResampleFilter filter, ResampleOptions options) {
  RowResampler resampler(layout, targetWidth, targetHeight, filter, options);
  const RowLayout& target = resampler.TargetLayout();
  // Comes before the allocation, so a target over the limit raises without reserving its bytes.
  CheckRasterSize(target.width, target.height, uint64_t{target.channels} * target.sampleBytes);
  std::vector<uint8_t> result(target.RowBytes() * target.height);
  resampler.Run(pixels, result.data());
  return result;
}

}  // namespace talvik
