// Files whose headers declare images far beyond the raster limit are refused
// with the size in the message before anything of that size is allocated.
#include <gtest/gtest.h>

#include "codecs/format_registry.h"
#include "codecs/bmp/bmp_format.h"
#include "codecs/bmp/little_endian.h"
#include "imaging/big_endian.h"
#include "codecs/png/png_constants.h"
#include "platform/picture.h"
#include "tests/hostile/allocation_watch.h"
#include "tests/hostile/hostile_files.h"
#include "tools/fuzz/png_crc_repair.h"

namespace talvik::testing {
namespace {

// A refusal needs the file, the reader and its message, nothing of the image's size.
constexpr uint64_t kRefusalAllocationBound = 4u << 20;

constexpr size_t kPngIhdrDataOffset = 16;  // signature, IHDR length and code
constexpr uint8_t kJpegMarker = 0xFF;
constexpr uint8_t kJpegBaselineFrame = 0xC0;
constexpr uint8_t kJpegProgressiveFrame = 0xC2;
constexpr size_t kJpegFrameHeightOffset = 5;  // marker, length, sample precision
constexpr size_t kJpegFrameWidthOffset = 7;

Bytes PngDeclaring(uint32_t width, uint32_t height) {
  Bytes file = SeedNamed("gray8.png").bytes;
  WriteBigEndian32(file.data() + kPngIhdrDataOffset + png_header::kWidthOffset, width);
  WriteBigEndian32(file.data() + kPngIhdrDataOffset + png_header::kHeightOffset, height);
  RepairPngCrcs(file.data(), file.size());
  return file;
}

Bytes BmpDeclaring(uint32_t width, uint32_t height) {
  Bytes file = SeedNamed("rgb24.bmp").bytes;
  bmp::WriteLE32(file.data() + bmp::kFileHeaderSize + bmp::kInfoWidthOffset, width);
  bmp::WriteLE32(file.data() + bmp::kFileHeaderSize + bmp::kInfoHeightOffset, height);
  return file;
}

Bytes JpegDeclaring(uint16_t width, uint16_t height) {
  Bytes file = SeedNamed("colour.jpg").bytes;
  for (size_t i = 0; i + kJpegFrameWidthOffset + 2 <= file.size(); ++i) {
    if (file[i] != kJpegMarker || file[i + 1] < kJpegBaselineFrame || file[i + 1] > kJpegProgressiveFrame) continue;
    WriteBigEndian16(file.data() + i + kJpegFrameHeightOffset, height);  // JPEG is big-endian too
    WriteBigEndian16(file.data() + i + kJpegFrameWidthOffset, width);
    return file;
  }
  ADD_FAILURE() << "no frame header in the seed";
  return file;
}

struct HugeCase {
  std::string name;
  FileType type;
  Bytes file;
  std::string message;
};

// Guards the size tests against a watch that sees nothing.
TEST(AllocationWatch, SeesWhatTheCodeAllocates) {
  if (!AllocationWatchAvailable()) GTEST_SKIP() << "allocations are watched only in sanitizer builds";
  const AllocationPeak peak = WatchAllocations([] {
    std::vector<uint8_t> first(kRefusalAllocationBound), second(kRefusalAllocationBound / 2);
    first[0] = second[0] = 1;
  });
  EXPECT_EQ(peak.largestAllocation, kRefusalAllocationBound);
  EXPECT_GE(peak.totalRise, kRefusalAllocationBound * 3 / 2);
}

class DeclaredSize : public ::testing::TestWithParam<HugeCase> {};

TEST_P(DeclaredSize, IsRefusedBeforeAllocatingIt) {
  const HugeCase& c = GetParam();
  LoadOutcome outcome;
  const AllocationPeak peak = WatchAllocations([&] { outcome = LoadAs(c.type, c.file); });
  EXPECT_EQ(outcome.result, LoadResult::Refused);
  EXPECT_EQ(outcome.message, c.message);
  if (!AllocationWatchAvailable()) GTEST_SKIP() << "allocations are watched only in sanitizer builds";
  EXPECT_LT(peak.largestAllocation, kRefusalAllocationBound);
  EXPECT_LT(peak.totalRise, kRefusalAllocationBound);
}

// The JPEG case where the build has the JPEG codec.
std::vector<HugeCase> HugeCases() {
  std::vector<HugeCase> cases = {
      HugeCase{"PngMillionByMillion", FileType::Png, PngDeclaring(1'000'000, 1'000'000),
               "Image too large (1000000 x 1000000)"},
      HugeCase{"BmpWidthIntMax", FileType::Bmp, BmpDeclaring(0x7FFFFFFF, 7), "Image too large (2147483647 x 7)"}};
  if (FormatNamed("JPEG") != nullptr)
    cases.push_back(
        HugeCase{"JpegLargestFrame", FileType::Jpeg, JpegDeclaring(65'500, 65'500), "Image too large (65500 x 65500)"});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Formats, DeclaredSize, ::testing::ValuesIn(HugeCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace talvik::testing
