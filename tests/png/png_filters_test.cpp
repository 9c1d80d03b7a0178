// The row filters on their own: every filter undone for every pixel size a
// PNG row can have, and the adaptive choice against the plain rule of
// filtering the row every way and summing.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "codecs/png/png_filters.h"

namespace talvik::testing {
namespace {

using Row = std::vector<uint8_t>;

// The pixel sizes of PNG rows in bytes, and row lengths that are not whole
// vectors: one pixel, a few, several hundred.
constexpr size_t kPixelSizes[] = {1, 2, 3, 4, 6, 8};
constexpr size_t kPixelCounts[] = {1, 5, 67, 641};

// Rows of photographic kind (neighbours close) and of noise, so that every
// filter wins some of them.
Row SampleRow(std::mt19937& random, size_t bytes, bool smooth) {
  Row row(bytes);
  uint8_t level = static_cast<uint8_t>(random());
  for (uint8_t& byte : row) {
    level = static_cast<uint8_t>(level + (smooth ? static_cast<int>(random() % 7) - 3 : static_cast<int>(random())));
    byte = level;
  }
  return row;
}

uint64_t SignedSum(const Row& bytes) {
  uint64_t sum = 0;
  for (const uint8_t byte : bytes) sum += byte < 128 ? byte : 256 - byte;
  return sum;
}

uint8_t ReferenceChoice(const Row& row, const Row& previous, size_t pixelBytes) {
  uint8_t best = png::kFilterNone;
  uint64_t bestSum = SignedSum(row);
  for (uint8_t type = png::kFilterSub; type <= png::kLastFilterType; ++type) {
    Row filtered(row.size());
    png::FilterRow(type, row.data(), previous.data(), filtered.data(), row.size(), pixelBytes);
    if (SignedSum(filtered) < bestSum) {
      best = type;
      bestSum = SignedSum(filtered);
    }
  }
  return best;
}

TEST(PngFilters, EveryFilterIsUndoneForEveryPixelSize) {
  std::mt19937 random(7);
  for (const size_t pixelBytes : kPixelSizes)
    for (const size_t pixels : kPixelCounts)
      for (uint8_t type = png::kFilterNone; type <= png::kLastFilterType; ++type) {
        SCOPED_TRACE(::testing::Message() << pixelBytes << " bytes a pixel, " << pixels << " pixels, filter "
                                        << int{type});
        const size_t bytes = pixelBytes * pixels;
        const Row previous = SampleRow(random, bytes, true);
        const Row row = SampleRow(random, bytes, type % 2 == 0);
        Row filtered(bytes);
        png::FilterRow(type, row.data(), previous.data(), filtered.data(), bytes, pixelBytes);
        png::UnfilterRow(type, filtered.data(), previous.data(), bytes, pixelBytes);
        EXPECT_EQ(filtered, row);
      }
}

TEST(PngFilters, AdaptiveChoiceIsTheFilterWithTheSmallestSignedSum) {
  std::mt19937 random(11);
  int chosen[png::kLastFilterType + 1] = {};
  for (const size_t pixelBytes : kPixelSizes)
    for (const size_t pixels : kPixelCounts)
      for (int trial = 0; trial < 8; ++trial) {
        SCOPED_TRACE(::testing::Message() << pixelBytes << " bytes a pixel, " << pixels << " pixels, trial " << trial);
        const size_t bytes = pixelBytes * pixels;
        const Row previous = SampleRow(random, bytes, trial % 2 == 0);
        const Row row = SampleRow(random, bytes, trial % 4 < 2);
        const uint8_t choice = png::ChooseAdaptiveFilter(row.data(), previous.data(), bytes, pixelBytes);
        EXPECT_EQ(choice, ReferenceChoice(row, previous, pixelBytes));
        ++chosen[choice];
      }
  // Ties go to the lower type: a row of zeros under a row of zeros is None.
  const Row zeros(12, 0);
  EXPECT_EQ(png::ChooseAdaptiveFilter(zeros.data(), zeros.data(), zeros.size(), 3), png::kFilterNone);
  for (uint8_t type = png::kFilterSub; type <= png::kLastFilterType; ++type) {
    if (type == png::kFilterAverage) continue;
    EXPECT_GT(chosen[type], 0) << "filter " << int{type} << " never chosen";
  }
}

}  // namespace
}  // namespace talvik::testing
