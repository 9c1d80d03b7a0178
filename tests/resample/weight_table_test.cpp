// The weight tables, also for sizes too large to resample whole in a test.
#include "imaging/resample/weight_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "filter_cases.h"
#include "imaging/resample/centre_sample.h"
#include "tests/support/fast_paths_off.h"

namespace talvik {
namespace {

// Weights shared between passes of one filter and pair of sizes are the
// floats computed as they are asked for, for whole rows and for parts of
// them; a table too large to share is computed as asked for either way.
TEST(WeightTable, SharedWeightsAreThoseComputedAsAsked) {
  const std::pair<uint32_t, uint32_t> sizes[] = {{2400, 800}, {1600, 533}, {7, 13}, {1, 5}, {5, 1}, {300000, 7}};
  for (const ResampleFilter filter : testing::kAllFilters)
    for (const auto& [source, target] : sizes) {
      SCOPED_TRACE(::testing::Message() << FilterSupport(filter) << ": " << source << " to " << target);
      const AxisWeights shared(filter, source, target);
      const AxisWeights again(filter, source, target);
      const AxisWeights computed = testing::WithFastPathsOff([&] { return AxisWeights(filter, source, target); });
      ASSERT_EQ(shared.Taps(), computed.Taps());
      const uint32_t taps = shared.Taps();
      std::vector<float> a(taps + 2), b(taps + 2), c(taps + 2);
      for (uint32_t i = 0; i < target; ++i) {
        ASSERT_EQ(shared.First(i), computed.First(i));
        ASSERT_EQ(shared.KernelSum(i), computed.KernelSum(i));
        // One tap before the row and one past it, and the row's second half.
        const int64_t from = static_cast<int64_t>(shared.First(i)) - 1;
        shared.Fill(i, shared.KernelSum(i), from, taps + 2, a.data());
        again.Fill(i, again.KernelSum(i), from, taps + 2, b.data());
        computed.Fill(i, computed.KernelSum(i), from, taps + 2, c.data());
        ASSERT_EQ(a, c) << "target " << i;
        ASSERT_EQ(b, c) << "target " << i;
        shared.Fill(i, shared.KernelSum(i), from + 1 + taps / 2, taps - taps / 2, a.data());
        computed.Fill(i, computed.KernelSum(i), from + 1 + taps / 2, taps - taps / 2, c.data());
        ASSERT_EQ(a, c) << "target " << i;
      }
    }
}

TEST(WeightTable, WeightsSumToOneWithinTheSourceAndTheBound) {
  const std::pair<uint32_t, uint32_t> sizes[] = {{1, 1},      {1, 9},      {9, 1},     {2, 3},
                                                 {5, 4},      {100, 3},    {3, 100},   {2400, 800},
                                                 {1600, 533}, {100000, 7}, {7, 30000}, {12000, 800}};
  for (ResampleFilter filter : testing::kAllFilters)
    for (const auto& [sourceSize, targetSize] : sizes) {
      SCOPED_TRACE(testing::FilterText(filter) + " " + std::to_string(sourceSize) + " to " +
                   std::to_string(targetSize));
      const WeightTable table = ComputeWeightTable(filter, sourceSize, targetSize);
      ASSERT_LE(table.taps, TapBound(filter, sourceSize, targetSize));
      ASSERT_EQ(table.first.size(), targetSize);
      for (uint32_t i = 0; i < targetSize; ++i) {
        ASSERT_LE(uint64_t{table.first[i]} + table.taps, sourceSize);
        double sum = 0;
        for (uint32_t k = 0; k < table.taps; ++k) sum += table.WeightsOf(i)[k];
        ASSERT_NEAR(sum, 1.0, 1e-5) << "target " << i;
      }
    }
}

// Normalising divides by the sum of the kernel's values: it must be positive,
// or the weights would change sign. The pixel nearest the centre weighs most.
TEST(WeightTable, PixelNearestTheCentreKeepsAPositiveWeight) {
  for (ResampleFilter filter : testing::kAllFilters)
    for (uint32_t sourceSize = 1; sourceSize <= 40; ++sourceSize)
      for (uint32_t targetSize = 1; targetSize <= 40; ++targetSize) {
        const WeightTable table = ComputeWeightTable(filter, sourceSize, targetSize);
        for (uint32_t i = 0; i < targetSize; ++i) {
          const double centre = (i + 0.5) * sourceSize / targetSize - 0.5;
          const int64_t nearest = std::clamp<int64_t>(std::llround(centre), 0, sourceSize - 1);
          ASSERT_GT(table.WeightsOf(i)[nearest - table.first[i]], 0.0f)
              << testing::FilterText(filter) << " " << sourceSize << " to " << targetSize << ", target " << i;
        }
      }
}

// The support grows with the reduction: a tenfold Lanczos-3 reduction reads
// 60 pixels, an enlargement 6. Pixels where a kernel reaches zero are left
// out (a threefold triangle spans 6 pixels, of which the ends weigh 0).
TEST(WeightTable, SupportWidensOnlyWhenShrinking) {
  EXPECT_EQ(ComputeWeightTable(ResampleFilter::Lanczos3, 1000, 100).taps, 60u);
  EXPECT_EQ(ComputeWeightTable(ResampleFilter::Lanczos3, 100, 1000).taps, 6u);
  EXPECT_EQ(ComputeWeightTable(ResampleFilter::Triangle, 300, 100).taps, 5u);
  EXPECT_EQ(ComputeWeightTable(ResampleFilter::Box, 300, 100).taps, 3u);
  EXPECT_EQ(ComputeWeightTable(ResampleFilter::Nearest, 300, 100).taps, 1u);
}

// A centre on the boundary of two pixels takes one, never their average:
// the one whose half-open cell [k, k + 1) holds it. Enlarging 200 to 267
// puts target 133's centre at 100.0 (99.5 counted from pixel centres), the
// first point of row 100; shrinking 3 to 2 puts source pixel 1's centre on
// the boundary of the targets' cells, the first point of target 1's.
TEST(WeightTable, BoxTakesAHalfOpenInterval) {
  const WeightTable enlarged = ComputeWeightTable(ResampleFilter::Box, 200, 267);
  ASSERT_EQ(enlarged.taps, 1u);
  EXPECT_EQ(enlarged.first[133], 100u);
  EXPECT_EQ(enlarged.WeightsOf(133)[0], 1.0f);
  const WeightTable shrunk = ComputeWeightTable(ResampleFilter::Box, 3, 2);
  EXPECT_EQ(shrunk.first[0], 0u);
  EXPECT_EQ(shrunk.WeightsOf(0)[0], 1.0f);
  EXPECT_EQ(shrunk.WeightsOf(0)[1], 0.0f);
  EXPECT_EQ(shrunk.first[1], 1u);
  EXPECT_EQ(shrunk.WeightsOf(1)[0], 0.5f);
}

// Enlarging, the box takes exactly the pixel the centre sampling takes, at
// every target of sizes with ties and without.
TEST(WeightTable, EnlargingBoxTakesTheCentreSample) {
  const std::pair<uint32_t, uint32_t> sizes[] = {{200, 267}, {300, 400}, {2, 6}, {3, 7}, {1, 5}, {7, 7}, {10, 1000}};
  for (const auto& [source, target] : sizes) {
    const WeightTable box = ComputeWeightTable(ResampleFilter::Box, source, target);
    for (uint32_t i = 0; i < target; ++i) {
      uint32_t taken = box.first[i];
      while (box.WeightsOf(i)[taken - box.first[i]] == 0.0f) ++taken;
      ASSERT_EQ(taken, CentreSampleIndex(i, source, target)) << source << " to " << target << ", target " << i;
    }
  }
}

}  // namespace
}  // namespace talvik
