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
using testing::SetSample;

// Single black and white pixels in turn; opaque where there is alpha.
std::vector<uint8_t> Checkerboard(const RowLayout& layout) {
  const uint32_t maximum = layout.sampleBytes == 2 ? 0xFFFF : 0xFF;
  std::vector<uint8_t> pixels(layout.RowBytes() * layout.height);
  for (uint32_t y = 0; y < layout.height; ++y)
    for (uint32_t x = 0; x < layout.width; ++x)
      for (uint32_t c = 0; c < layout.channels; ++c) {
        const bool alpha = layout.HasAlpha() && c == layout.channels - 1;
        SetSample(pixels, layout.sampleBytes, (size_t{y} * layout.width + x) * layout.channels + c,
                  alpha || (x + y) % 2 == 1 ? maximum : 0);
      }
  return pixels;
}

// The mean colour sample, as a share of the largest level.
double MeanColour(const RowLayout& layout, const std::vector<uint8_t>& pixels) {
  const uint32_t colours = layout.HasAlpha() ? layout.channels - 1 : layout.channels;
  double sum = 0;
  size_t count = 0;
  for (size_t i = 0; i < pixels.size() / layout.sampleBytes; ++i)
    if (i % layout.channels < colours) {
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
        const std::vector<uint8_t> source = Checkerboard(layout);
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
    std::vector<uint8_t> source(layout.RowBytes() * layout.height);
    for (size_t pixel = 0; pixel < 8; ++pixel) {
      const bool white = (pixel + pixel / 4) % 2 == 0;
      uint8_t* samples = source.data() + pixel * c.channels;
      for (uint32_t colour = 0; colour + 1 < c.channels; ++colour) samples[colour] = white ? 255 : 0;
      samples[c.channels - 1] = white ? 255 : 127;
    }
    const std::vector<uint8_t> half =
        ResampleImage(layout, source.data(), 2, 1, ResampleFilter::Box, {.linearLight = c.linearLight});
    for (size_t i = 0; i < half.size(); ++i)
      EXPECT_EQ(half[i], i % c.channels == c.channels - 1 ? kAlpha : c.colour) << "sample " << i;
  }
}

}  // namespace
}  // namespace talvik
