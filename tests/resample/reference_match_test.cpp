// Every filter, layout and kind of size change, in stored and in linear
// light, against the double-precision reference: each sample within one level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "filter_cases.h"
#include "imaging/resample/resample_image.h"
#include "test_images.h"
#include "tests/support/reference_resample.h"

namespace talvik {
namespace {

using testing::MakeLayout;
using testing::SampleAt;

struct SizeCase {
  uint32_t sourceWidth, sourceHeight, targetWidth, targetHeight;
};

constexpr SizeCase kSizeCases[] = {
    {37, 23, 11, 7},   // shrink, odd sizes and factors
    {16, 16, 8, 8},    // halve
    {9, 5, 31, 17},    // enlarge, odd
    {25, 20, 60, 7},   // enlarge one way, shrink the other
    {40, 30, 40, 30},  // same size
    {1, 1, 5, 3},      // from one pixel
    {13, 1, 4, 1},     // one row
    {1, 17, 1, 6},     // one column
    {7, 9, 1, 1},      // to one pixel
    {3, 2, 2, 3},      // fewer source pixels than the kernel spans
    {5, 700, 3, 2},    // a strong reduction: target rows add up their source rows
    {40000, 2, 29, 3}, // wider than a piece of columns: sums carried from piece to piece
};

// With alpha, a colour's error matters in proportion to its pixel's opacity:
// a nearly transparent pixel's colour is barely defined, and a tiny change of
// alpha moves it far. So colour differences are weighted by the exact alpha.
void ExpectWithinOneLevel(const RowLayout& target, const std::vector<uint8_t>& actual, const std::vector<double>& exact,
                          bool premultiplied) {
  const uint32_t channels = target.channels;
  const double maximum = testing::SampleMaximum(target.sampleBytes);
  const std::vector<uint8_t> expected = testing::RoundToSamples(exact, target.sampleBytes);
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < exact.size(); ++i) {
    const bool colourWithAlpha = premultiplied && i % channels != channels - 1;
    const double opacity =
        colourWithAlpha ? std::clamp(exact[i - i % channels + channels - 1], 0.0, maximum) / maximum : 1.0;
    const double difference = std::abs(static_cast<double>(SampleAt(actual, target.sampleBytes, i)) -
                                       static_cast<double>(SampleAt(expected, target.sampleBytes, i)));
    ASSERT_LE(difference * opacity, 1.0) << "pixel " << i / channels << " channel " << i % channels << " exact "
                                         << exact[i];
  }
}

class ReferenceMatch : public ::testing::TestWithParam<std::tuple<ResampleFilter, uint32_t, uint32_t, bool>> {};

TEST_P(ReferenceMatch, EverySampleWithinOneLevel) {
  const auto [filter, channels, sampleBytes, linearLight] = GetParam();
  const ResampleOptions options{linearLight};
  uint32_t seed = 1;
  for (const SizeCase& size : kSizeCases) {
    SCOPED_TRACE(::testing::Message() << size.sourceWidth << " x " << size.sourceHeight << " to " << size.targetWidth
                                      << " x " << size.targetHeight);
    const RowLayout layout = MakeLayout(size.sourceWidth, size.sourceHeight, channels, sampleBytes);
    const std::vector<uint8_t> source = testing::NoiseImage(layout, seed++);
    const std::vector<uint8_t> result =
        ResampleImage(layout, source.data(), size.targetWidth, size.targetHeight, filter, options);
    const std::vector<double> exact =
        testing::ReferenceResample(layout, source.data(), size.targetWidth, size.targetHeight, filter, options);
    ExpectWithinOneLevel(MakeLayout(size.targetWidth, size.targetHeight, channels, sampleBytes), result, exact,
                         layout.HasAlpha() && filter != ResampleFilter::Nearest);
  }
}

INSTANTIATE_TEST_SUITE_P(AllFiltersAndLayouts, ReferenceMatch,
                         ::testing::Combine(::testing::ValuesIn(testing::kAllFilters),
                                            ::testing::Values(1u, 2u, 3u, 4u), ::testing::Values(1u, 2u),
                                            ::testing::Bool()),
                         [](const auto& info) {
                           return testing::FilterText(std::get<0>(info.param)) + "_" +
                                  std::to_string(std::get<1>(info.param)) + "channels_" +
                                  std::to_string(8 * std::get<2>(info.param)) + "bit" +
                                  (std::get<3>(info.param) ? "_linear" : "");
                         });

// A source so wide that the weights of its pieces pass their budget has
// them made again for every group of rows, with the same values.
TEST(ReferenceMatch, WeightsMadeAgainForEveryGroup) {
  const RowLayout layout = MakeLayout(1'500'000, 3, 1, 1);
  const std::vector<uint8_t> source = testing::NoiseImage(layout, 7);
  const std::vector<uint8_t> result = ResampleImage(layout, source.data(), 5, 2, ResampleFilter::Lanczos3);
  const std::vector<double> exact = testing::ReferenceResample(layout, source.data(), 5, 2, ResampleFilter::Lanczos3);
  ExpectWithinOneLevel(MakeLayout(5, 2, 1, 1), result, exact, false);
}

// At the same size every interpolating kernel weighs only the pixel itself,
// so the image comes back unchanged (alpha included, for opaque pixels), in
// linear light too: the curve is undone and applied again without a level
// lost. Mitchell's kernel is not interpolating: it blurs even at the same size.
TEST(SameSize, InterpolatingFiltersGiveTheSourceBack) {
  for (ResampleFilter filter : testing::kAllFilters) {
    if (filter == ResampleFilter::Mitchell) continue;
    for (bool linearLight : {false, true})
      for (uint32_t sampleBytes : {1u, 2u})
        for (uint32_t channels : {1u, 3u, 4u}) {
          const RowLayout layout = MakeLayout(19, 11, channels, sampleBytes);
          std::vector<uint8_t> source = testing::NoiseImage(layout, channels);
          if (channels == 4)
            for (size_t i = 3; i < source.size() / sampleBytes; i += 4)
              testing::SetSample(source, sampleBytes, i, sampleBytes == 2 ? 0xFFFF : 0xFF);
          EXPECT_EQ(ResampleImage(layout, source.data(), 19, 11, filter, ResampleOptions{linearLight}), source)
              << testing::FilterText(filter) << ", " << channels << " channels of " << sampleBytes << " bytes"
              << (linearLight ? ", linear" : "");
        }
  }
}

}  // namespace
}  // namespace talvik
