// Reading into a layout the caller chose: the byte copy of plain 24-bit lines
// and the row stores give the raster and mask that the per-pixel path, taken
// with the fast paths switched off, gives.
#include <gtest/gtest.h>

#include <ostream>

#include "bmp_test_support.h"
#include "imaging/memory_stream.h"
#include "tests/support/fast_paths_off.h"
#include "tests/support/raster_layouts.h"

namespace talvik::testing {
namespace {

constexpr int kWidth = 11;
constexpr int kHeight = 5;

// Red in the first byte: the line copy has to move every channel.
RawImageDescription Rgba32() {
  RawImageDescription d = Desc32BGRAMasked;
  d.RedShift = 0;
  d.BlueShift = 16;
  return d;
}

struct LayoutCase {
  const char* name;
  RawImageDescription layout;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

// Pixel x of the stored line d (d = 0 is the first line in the file, the
// bottom one). Every pixel differs, except that the first stored pixel comes
// back on every fourth one, so that the automatic mask marks some of them.
uint8_t Sample(int x, int d, int channel) {
  if ((x + d) % 4 == 0) return static_cast<uint8_t>(0x40 + channel);
  return static_cast<uint8_t>(x * 23 + d * 41 + channel * 67);
}

std::vector<uint8_t> LinesOf(int bytesPerPixel) {
  std::vector<std::vector<uint8_t>> lines(kHeight);
  for (int d = 0; d < kHeight; ++d)
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < bytesPerPixel; ++c) lines[d].push_back(Sample(x, d, c));
  return Lines(lines);
}

std::vector<std::vector<uint8_t>> Files() {
  BmpFixture bgr;
  bgr.width = kWidth;
  bgr.height = kHeight;
  bgr.pixels = LinesOf(3);
  BmpFixture bgra = bgr;
  bgra.bitCount = 32;
  bgra.pixels = LinesOf(4);
  return {bgr.Bytes(), bgra.Bytes()};
}

StoredRaster ReadInto(const RawImageDescription& layout, const std::vector<uint8_t>& file) {
  RasterImage image;
  image.SetDescription(layout);
  MemoryStream stream = StreamOf(file);
  BmpReader reader;
  reader.SetMaskMode(ReaderMaskMode::mmAuto);
  reader.ReadImage(&stream, image);
  return StoredBytes(image);
}

class BmpFastPath : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(BmpFastPath, CallersLayoutGetsThePerPixelBytes) {
  const RawImageDescription& layout = GetParam().layout;
  for (const std::vector<uint8_t>& file : Files()) {
    const StoredRaster fast = ReadInto(layout, file);
    const StoredRaster slow = WithFastPathsOff([&] { return ReadInto(layout, file); });
    EXPECT_EQ(fast.data, slow.data);
    EXPECT_EQ(fast.mask, slow.mask);
    EXPECT_EQ(fast.hasMask, slow.hasMask);
    EXPECT_TRUE(fast.hasMask);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, BmpFastPath,
                         ::testing::Values(LayoutCase{"Bgr24", Desc24BGRMasked}, LayoutCase{"Bgra32", Desc32BGRA},
                                           LayoutCase{"Bgr24In32", Bgr24In32()}, LayoutCase{"Rgba32", Rgba32()}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvik::testing
