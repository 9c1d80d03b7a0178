// Resampling in linear light: what it changes in a picture. (Every filter and
// layout against the reference is in reference_match_test.cpp.)
#include <gtest/gtest.h>

#include <cmath>

#include "filter_cases.h"
#include "imaging/resample/resample_image.h"
#include "test_images.h"
#include "tests/support/reference_resample.h"

namespace talvik {
namespace {

using testing::MakeLayout;
using testing::SampleAt;

// Whether a channel of the layout is alpha.
bool IsAlpha(const RowLayout& layout, uint32_t channel) {
  return layout.HasAlpha() && channel == layout.channels - 1;
}

// Single black and white pixels in turn; opaque where there is alpha.
std::vector<uint8_t> BlackAndWhite(const RowLayout& layout) {
  const auto maximum = static_cast<uint32_t>(testing::SampleMaximum(layout.sampleBytes));
  return testing::Checkerboard(layout, [&](bool white, uint32_t channel) {
    return white || IsAlpha(layout, channel) ? maximum : 0;
  });
}

// The mean colour sample, as a share of the largest level.
double MeanColour(const RowLayout& layout, const std::vector<uint8_t>& pixels) {
  double sum = 0;
  size_t count = 0;
  for (size_t i = 0; i < pixels.size() / layout.sampleBytes; ++i)
    if (!IsAlpha(layout, i % layout.channels)) {
      sum += SampleAt(pixels, layout.sampleBytes, i);
      ++count;
    }
  return sum / count / testing::SampleMaximum(layout.sampleBytes);
}

// Shrunk to a third, black and white pixels give off half the light of
// white, which the curve encodes as level 188 of 255; averaging the encoded
// levels instead darkens it to 127.5.
TEST(LinearLight, FineCheckerboardKeepsItsBrightness) {
  const double halfLight = testing::SrgbEncode(0.5);
  ASSERT_NEAR(halfLight * 255, 187.5, 0.1);
  constexpr double kTolerance = 0.01;
  for (ResampleFilter filter : testing::kAllFilters) {
    if (filter == ResampleFilter::Nearest) continue;  // picks pixels, mixes no light
    for (uint32_t channels : {1u, 3u, 4u})
      for (uint32_t sampleBytes : {1u, 2u}) {
        SCOPED_TRACE(testing::FilterText(filter) + ", " + std::to_string(channels) + " channels of " +
                     std::to_string(sampleBytes) + " bytes");
        const RowLayout layout = MakeLayout(60, 45, channels, sampleBytes);
        const RowLayout third = MakeLayout(20, 15, channels, sampleBytes);
        const std::vector<uint8_t> source = BlackAndWhite(layout);
        EXPECT_NEAR(MeanColour(third, ResampleImage(layout, source.data(), 20, 15, filter, {.linearLight = true})),
                    halfLight, kTolerance);
        EXPECT_NEAR(MeanColour(third, ResampleImage(layout, source.data(), 20, 15, filter)), 0.5, kTolerance);
      }
  }
}

// Opaque white beside black at alpha 127, halved by a box. Alpha, never
// transformed, averages to 191; the colours are weighted by it in linear
// light: (1 x 1 + 0 x 0.498) / 1.498 = 0.668, encoded as 213. Averaging
// unweighted light would give 188, taking alpha through the curve 204, and
// weighting encoded levels 170, what stored light gives.
TEST(LinearLight, AlphaWeighsTheLinearColours) {
  struct Case {
    uint32_t channels;
    bool linearLight;
    uint8_t colour;
  };
  constexpr uint8_t kAlpha = 191;
  constexpr Case kCases[] = {{2, true, 213}, {4, true, 213}, {2, false, 170}, {4, false, 170}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.channels) + " channels" + (c.linearLight ? ", linear" : ""));
    const RowLayout layout = MakeLayout(4, 2, c.channels, 1);
    const std::vector<uint8_t> source = testing::Checkerboard(layout, [&](bool black, uint32_t channel) -> uint32_t {
      if (!black) return 255;
      return IsAlpha(layout, channel) ? 127 : 0;
    });
    const std::vector<uint8_t> half =
        ResampleImage(layout, source.data(), 2, 1, ResampleFilter::Box, {.linearLight = c.linearLight});
    for (size_t i = 0; i < half.size(); ++i)
      EXPECT_EQ(half[i], i % c.channels == c.channels - 1 ? kAlpha : c.colour) << "sample " << i;
  }
}

}  // namespace
}  // namespace talvik
