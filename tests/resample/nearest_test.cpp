// Nearest picks the same source pixels as the window's stretch draw, and
// copies them unchanged.
#include <gtest/gtest.h>

#include "imaging/resample/centre_sample.h"
#include "imaging/resample/resample_image.h"
#include "platform/stretch_draw.h"
#include "test_images.h"

namespace talvik {
namespace {

using testing::MakeLayout;
using testing::SampleAt;

TEST(Nearest, ChoosesTheSourcePixelsOfTheStretchDraw) {
  // 1000 to 999 must drop a pixel and 999 to 1000 must repeat one. The last pair takes the largest
  // 32-bit size, where products with a position would wrap in 32 bits; its target of 3 keeps the
  // loop short.
  const std::pair<uint32_t, uint32_t> sizes[] = {{1, 1},      {1, 7},      {7, 1},      {10, 3},     {3, 10},
                                                 {2400, 800}, {800, 2400}, {1000, 999}, {999, 1000}, {0xFFFFFFFFu, 3}};
  for (const auto& [sourceSize, targetSize] : sizes) {
    const std::vector<uint32_t> expected = SampleIndexes(sourceSize, targetSize);
    for (uint32_t x = 0; x < targetSize; ++x)
      ASSERT_EQ(CentreSampleIndex(x, sourceSize, targetSize), expected[x]) << sourceSize << " to " << targetSize;
  }
}

TEST(Nearest, CopiesThePickedPixelsExactlyAlphaAndAll) {
  for (uint32_t channels : {1u, 2u, 3u, 4u})
    for (uint32_t sampleBytes : {1u, 2u}) {
      // Going from 23 x 17 to 9 x 40 shrinks the width and enlarges the height in one call.
      const RowLayout layout = MakeLayout(23, 17, channels, sampleBytes);
      const std::vector<uint8_t> source = testing::NoiseImage(layout, channels * sampleBytes);
      const std::vector<uint8_t> result = ResampleImage(layout, source.data(), 9, 40, ResampleFilter::Nearest);
      // Columns and rows are picked independently, so target pixel (x, y) must equal source pixel
      // (columns[x], rows[y]).
      const std::vector<uint32_t> columns = SampleIndexes(23, 9);
      const std::vector<uint32_t> rows = SampleIndexes(17, 40);
      // Sample positions are (row x width + column) x channels + c, with width 9 in the result and
      // 23 in the source.
      for (uint32_t y = 0; y < 40; ++y)
        for (uint32_t x = 0; x < 9; ++x)
          for (uint32_t c = 0; c < channels; ++c)
            ASSERT_EQ(SampleAt(result, sampleBytes, (size_t{y} * 9 + x) * channels + c),
                      SampleAt(source, sampleBytes, (size_t{rows[y]} * 23 + columns[x]) * channels + c))
                << x << ", " << y << " channel " << c;
    }
}

}  // namespace
}  // namespace talvik
