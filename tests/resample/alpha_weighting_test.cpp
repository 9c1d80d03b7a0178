// Transparent pixels lend no colour to their neighbours.
#include <gtest/gtest.h>

#include "filter_cases.h"
#include "imaging/resample/resample_image.h"
#include "test_images.h"

namespace talvik {
namespace {

using testing::MakeLayout;
using testing::SampleAt;

// A checkerboard of transparent red and opaque blue pixels.
std::vector<uint8_t> RedBlueCheckerboard(const RowLayout& layout) {
  const uint32_t maximum = layout.sampleBytes == 2 ? 0xFFFF : 0xFF;
  // Red pixels come out as (maximum, 0, 0, 0) and blue ones as (0, 0, maximum, maximum): channels
  // 2 and 3 share the last return, and green is zero in both.
  return testing::Checkerboard(layout, [maximum](bool blue, uint32_t channel) -> uint32_t {
    if (channel == 0) return blue ? 0 : maximum;
    return channel == 1 || !blue ? 0 : maximum;
  });
}

// In stored and in linear light.
TEST(AlphaWeighting, TransparentRedLendsNoColourToOpaqueBlue) {
  for (bool linearLight : {false, true})
    for (uint32_t sampleBytes : {1u, 2u})
      for (ResampleFilter filter : testing::kAllFilters) {
        if (filter == ResampleFilter::Nearest) continue;  // picks pixels, blends nothing
        SCOPED_TRACE(testing::FilterText(filter) + ", " + std::to_string(8 * sampleBytes) + " bits" +
                     (linearLight ? ", linear" : ""));
        const RowLayout layout = MakeLayout(16, 12, 4, sampleBytes);
        const std::vector<uint8_t> source = RedBlueCheckerboard(layout);
        const std::vector<uint8_t> half = ResampleImage(layout, source.data(), 8, 6, filter, {linearLight});
        const uint32_t maximum = sampleBytes == 2 ? 0xFFFF : 0xFF;
        // The index counts samples, not bytes, and steps from pixel to pixel, four channels at a
        // time.
        for (size_t first = 0; first < 8 * 6 * 4; first += 4) {
          // A pixel of zero alpha would have no colour to judge, so this comes first. The colour
          // checks are exact because only blue pixels carry weight: a 2 x 2 box holding two of
          // each gives blue 2 x 255 / 2 = 255, where a plain average would give about 128 for both
          // red and blue.
          ASSERT_GT(SampleAt(half, sampleBytes, first + 3), 0u) << "pixel " << first / 4;
          ASSERT_EQ(SampleAt(half, sampleBytes, first + 0), 0u) << "pixel " << first / 4;
          ASSERT_EQ(SampleAt(half, sampleBytes, first + 1), 0u) << "pixel " << first / 4;
          ASSERT_EQ(SampleAt(half, sampleBytes, first + 2), maximum) << "pixel " << first / 4;
        }
      }
}

TEST(AlphaWeighting, GreyWithAlphaKeepsTheOpaqueLevel) {
  // Transparent white between opaque pixels of level 40, halved by a box.
  const RowLayout layout = MakeLayout(6, 2, 2, 1);
  // Pairs of grey and alpha; the second row starts with the opaque pixel, so every 2 x 2 block
  // holds two pixels of each kind.
  const std::vector<uint8_t> source = {255, 0,   40,  255, 255, 0,   40,  255, 255, 0,   40,  255,
                                       40,  255, 255, 0,   40,  255, 255, 0,   40,  255, 255, 0};
  // Alpha averages to 2 x 255 / 4 = 127.5, rounded to 128. Grey is divided by the summed alpha and
  // stays 40; an unweighted mean would be 147.5.
  EXPECT_EQ(ResampleImage(layout, source.data(), 3, 1, ResampleFilter::Box),
            (std::vector<uint8_t>{40, 128, 40, 128, 40, 128}));
}

}  // namespace
}  // namespace talvik
