// Rows of whole-decoded rasters in the layouts the readers give them.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "codecs/png/png_raster_description.h"
#include "imaging/raster_row_source.h"

namespace talvik {
namespace {

// High and low bytes differ in red and green, so swapped bytes or channels show in the expected
// rows.
constexpr Rgba16 kColor{0x1234, 0xABCD, 0x00FF, 0x8000};
constexpr Rgba16 kGray{0x5A6B, 0x5A6B, 0x5A6B, 0xFFFF};

// Gives the words in the byte order of the machine, so the expected 16-bit samples hold on little-
// and big-endian hosts alike.
std::vector<uint8_t> Words(std::initializer_list<uint16_t> words) {
  std::vector<uint8_t> bytes(words.size() * sizeof(uint16_t));
  std::memcpy(bytes.data(), std::data(words), bytes.size());
  return bytes;
}

PngHeader PngOf(uint8_t colorType, uint8_t bitDepth) {
  PngHeader header;
  // The size only completes the header; the test gives each layout its own 2 x 2 size.
  header.Width = 2;
  header.Height = 1;
  header.ColorType = colorType;
  header.BitDepth = bitDepth;
  return header;
}

// A stored layout, the colour written into it, and the channels, sample size and first-pixel bytes
// the row source must then give.
struct RasterCase {
  const char* name;
  RawImageDescription layout;
  Rgba16 color;
  uint32_t channels;
  uint32_t sampleBytes;
  std::vector<uint8_t> pixel;
};

// The test framework finds this by argument type and prints the case name instead of the bytes of
// the struct.
void PrintTo(const RasterCase& c, std::ostream* os) { *os << c.name; }

class RasterRowSourceCase : public ::testing::TestWithParam<RasterCase> {};

TEST_P(RasterRowSourceCase, GivesTheStoredChannels) {
  const RasterCase& c = GetParam();
  RasterImage raster;
  raster.SetDescription(WithSize(c.layout, 2, 2));
  // Only the first pixel of the second row gets the colour, so reading the wrong row or column
  // gives black.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) raster.SetColor(x, y, y == 1 && x == 0 ? c.color : ColorBlack);

  RasterRowSource source(raster);
  ASSERT_EQ(source.Layout().channels, c.channels);
  ASSERT_EQ(source.Layout().sampleBytes, c.sampleBytes);
  std::vector<uint8_t> row(source.Layout().RowBytes());
  source.ReadRow(row.data());
  // The second read overwrites the first, which leaves row 1 in the buffer.
  source.ReadRow(row.data());
  EXPECT_EQ(std::vector<uint8_t>(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(c.pixel.size())), c.pixel);
  // Both rows are used up, and reading past the end is an error rather than a repeat.
  EXPECT_THROW(source.ReadRow(row.data()), std::logic_error);
}

// Gray layouts are expected as three equal colour channels, so 0x5A6B at 8 bits gives 0x5A three
// times; gray with alpha adds a fourth channel. The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RasterRowSourceCase,
    ::testing::Values(
        RasterCase{"Bgr24", Desc24BGR, kColor, 3, 1, {0x12, 0xAB, 0x00}},
        RasterCase{"Bgra32", Desc32BGRA, kColor, 4, 1, {0x12, 0xAB, 0x00, 0x80}},
        RasterCase{"Rgb48", PngRasterDescription(PngOf(kColorTypeRgb, 16), false), kColor, 3, 2,
                   Words({0x1234, 0xABCD, 0x00FF})},
        RasterCase{"Rgba64", PngRasterDescription(PngOf(kColorTypeRgba, 16), false), kColor, 4, 2,
                   Words({0x1234, 0xABCD, 0x00FF, 0x8000})},
        RasterCase{"Gray8", PngRasterDescription(PngOf(kColorTypeGray, 8), false), kGray, 3, 1, {0x5A, 0x5A, 0x5A}},
        RasterCase{"Gray16", PngRasterDescription(PngOf(kColorTypeGray, 16), false), kGray, 3, 2,
                   Words({0x5A6B, 0x5A6B, 0x5A6B})},
        RasterCase{"GrayAlpha8", PngRasterDescription(PngOf(kColorTypeGrayAlpha, 8), false),
                   Rgba16{0x5A6B, 0x5A6B, 0x5A6B, 0x3344}, 4, 1, {0x5A, 0x5A, 0x5A, 0x33}}),
    [](const ::testing::TestParamInfo<RasterCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvik
