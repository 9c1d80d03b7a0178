// Hostile input: every prefix of a few valid files, and seeded random byte
// changes of them, must either decode or raise an ImageException; anything
// else (another exception, a sanitizer report, a hang) fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "bmp_test_support.h"
#include "imaging/exception.h"
#include "imaging/memory_stream.h"

namespace talvik::testing {
namespace {

constexpr int kMutantsPerFile = 2000;
constexpr int kMaxChangedBytes = 4;
// Mutants that claim more pixels than this are skipped: the size limits have
// tests of their own, and decoding a huge image under the sanitizers is slow.
constexpr int64_t kMaxMutantPixels = 1 << 16;

struct SeedFile {
  std::string name;
  std::vector<uint8_t> bytes;
};

void PrintTo(const SeedFile& f, std::ostream* os) { *os << f.name; }

// Twelve colours, so that every depth can hold them.
std::vector<uint8_t> Written(uint8_t depth, bool rle) {
  RasterImage image;
  image.SetDescription(WithSize(Desc32BGRA, 9, 4));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 9; ++x)
      image.SetColor(x, y, Rgb8(static_cast<uint8_t>(x / 3 * 60), static_cast<uint8_t>(y * 40), 7,
                                static_cast<uint8_t>(255 - x / 3 * 80)));
  return WriteBmp(image, depth, rle);
}

std::vector<SeedFile> SeedFiles() {
  BmpFixture core;
  core.headerSize = 12;
  core.width = 5;
  core.height = 2;
  core.bitCount = 1;
  core.palette = {0x102030, 0x405060};
  core.pixels = Lines({{0b10101000}, {0b01010000}});
  BmpFixture v5;
  v5.headerSize = 124;
  v5.width = 3;
  v5.height = -2;
  v5.bitCount = 16;
  v5.compression = 3;
  v5.masks = {0x7C00, 0x03E0, 0x001F, 0x8000};
  v5.pixels = Lines({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 0x80}});
  return {{"Core1Bit", core.Bytes()},     {"V5Bitfield16", v5.Bytes()},      {"Palette4", Written(4, false)},
          {"Palette8", Written(8, false)}, {"Rle4", Written(4, true)},          {"Rle8", Written(8, true)},
          {"Rgb16", Written(16, false)},   {"Rgb24", Written(24, false)},      {"Rgb32", Written(32, false)}};
}

// Reads the way the platform does, and into a layout the caller chose; only
// ImageException may leave.
void ReadOrRefuse(const std::vector<uint8_t>& bytes) {
  RasterImage image;
  try {
    ReadBmp(bytes, image, ReaderMaskMode::mmAuto);
  } catch (const ImageException&) {
  }
  MemoryStream stream = StreamOf(bytes);
  BmpReader reader;
  reader.SetMaskMode(ReaderMaskMode::mmColor);
  RasterImage given;
  given.SetDescription(Desc24BGRMasked);
  try {
    reader.ReadImage(&stream, given);
  } catch (const ImageException&) {
  }
}

int64_t ClaimedPixels(const std::vector<uint8_t>& b) {
  if (b.size() < 26) return 0;
  const uint32_t headerSize = b[14] | (b[15] << 8) | (b[16] << 16) | (static_cast<uint32_t>(b[17]) << 24);
  if (headerSize == 12) return int64_t{b[18] | (b[19] << 8)} * (b[20] | (b[21] << 8));
  auto field = [&](size_t o) {
    return static_cast<int32_t>(b[o] | (b[o + 1] << 8) | (b[o + 2] << 16) | (static_cast<uint32_t>(b[o + 3]) << 24));
  };
  return std::llabs(int64_t{field(18)}) * std::llabs(int64_t{field(22)});
}

class BmpHostile : public ::testing::TestWithParam<SeedFile> {};

TEST_P(BmpHostile, EveryPrefixDecodesOrIsRefused) {
  const std::vector<uint8_t>& bytes = GetParam().bytes;
  RasterImage whole;
  ASSERT_NO_THROW(ReadBmp(bytes, whole, ReaderMaskMode::mmAuto));
  for (size_t size = 0; size < bytes.size(); ++size)
    ReadOrRefuse(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)));
}

TEST_P(BmpHostile, ChangedBytesDecodeOrAreRefused) {
  const std::vector<uint8_t>& bytes = GetParam().bytes;
  std::mt19937 random(static_cast<uint32_t>(std::hash<std::string>{}(GetParam().name)));
  std::uniform_int_distribution<size_t> position(0, bytes.size() - 1);
  std::uniform_int_distribution<int> value(0, 255);
  std::uniform_int_distribution<int> changes(1, kMaxChangedBytes);
  int tried = 0;
  for (int i = 0; i < kMutantsPerFile; ++i) {
    std::vector<uint8_t> mutant = bytes;
    for (int n = changes(random); n > 0; --n) mutant[position(random)] = static_cast<uint8_t>(value(random));
    if (ClaimedPixels(mutant) > kMaxMutantPixels) continue;
    ReadOrRefuse(mutant);
    ++tried;
  }
  EXPECT_GT(tried, kMutantsPerFile / 2);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BmpHostile, ::testing::ValuesIn(SeedFiles()),
                         [](const ::testing::TestParamInfo<SeedFile>& info) { return info.param.name; });

}  // namespace
}  // namespace talvik::testing
