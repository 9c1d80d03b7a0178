// The kernels for wide vectors give the bytes of the portable ones.
#include <gtest/gtest.h>

#include "filter_cases.h"
#include "imaging/resample/resample_image.h"
#include "imaging/resample/resample_kernels.h"
#include "test_images.h"

namespace talvik {
namespace {

using testing::MakeLayout;

// Runs one resampling with the wide kernels switched on or off. The choice is shared state rather
// than an argument of ResampleImage, so it is set before the call and switched on again afterwards
// for whatever runs next.
std::vector<uint8_t> WithKernels(bool wide, const RowLayout& layout, const std::vector<uint8_t>& source,
                                 uint32_t targetWidth, uint32_t targetHeight, ResampleFilter filter,
                                 ResampleOptions options) {
  SetWideResampleKernelsEnabled(wide);
  std::vector<uint8_t> result = ResampleImage(layout, source.data(), targetWidth, targetHeight, filter, options);
  SetWideResampleKernelsEnabled(true);
  return result;
}

TEST(KernelChoice, WideKernelsGiveThePortableBytes) {
  // Without wide kernels there would be nothing to compare with the portable ones.
  if (!WideResampleKernelsAvailable()) GTEST_SKIP() << "this processor runs only the portable kernels";
  for (ResampleFilter filter : testing::kAllFilters)
    for (uint32_t channels : {1u, 2u, 3u, 4u})
      for (uint32_t sampleBytes : {1u, 2u})
        for (bool linearLight : {false, true}) {
          // 131 is 16 x 8 + 3, so a row does not divide evenly into groups of eight pixels.
          const RowLayout layout = MakeLayout(131, 77, channels, sampleBytes);
          // The seed differs for each layout, from 5 to 12.
          const std::vector<uint8_t> source = testing::NoiseImage(layout, channels + 4 * sampleBytes);
          const ResampleOptions options{linearLight};
          // The first size shrinks both ways, the second enlarges both ways.
          for (const auto& [width, height] : {std::pair{40u, 29u}, std::pair{300u, 101u}})
            ASSERT_EQ(WithKernels(true, layout, source, width, height, filter, options),
                      WithKernels(false, layout, source, width, height, filter, options))
                << testing::FilterText(filter) << ", " << channels << " channels of " << sampleBytes << " bytes to "
                << width << " x " << height << (linearLight ? ", linear" : "");
        }
}

}  // namespace
}  // namespace talvik
