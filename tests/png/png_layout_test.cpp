// Adam7 passes, the destination layouts chosen from the file, and the
// header peek.
#include <gtest/gtest.h>

#include <ostream>

#include "codecs/png/png_layout.h"
#include "codecs/png/png_raster_description.h"
#include "codecs/png/png_reader.h"
#include "imaging/raster_image.h"
#include "png_test_support.h"

namespace talvik::testing {
namespace {

// Pass sizes and raster layouts are checked on values alone, while the decoding tests build a
// small PNG in memory, wrap it in a stream and compare the pixels read back. Expected colours have
// 16 bits a channel, so 8-bit levels appear times 257. SetDescriptionFromFile comes before
// ReadImage, because it decides whether the file or the caller's description shapes the raster.
// Tests that reuse one reader show that the second read replaces the first one's state.
class Adam7Sizes : public ::testing::TestWithParam<std::pair<uint32_t, uint32_t>> {};

TEST_P(Adam7Sizes, DecodesEveryPassAsLibpngDoes) {
  const auto [width, height] = GetParam();
  const Bytes file = InterlacedGray(width, height);
  LibpngImage reference;
  ASSERT_DECODED_BY_LIBPNG(file, reference);
  const auto image = ReadPng(file);
  EXPECT_TRUE(SamePixels(*image, reference));
  // The last pixel is also computed from InterlacedGrayLevel, so the check does not rest on libpng
  // alone.
  const uint16_t last = static_cast<uint16_t>(InterlacedGrayLevel(width - 1, height - 1) * 257);
  EXPECT_TRUE(SameColor(image->GetColor(static_cast<int>(width) - 1, static_cast<int>(height) - 1),
                        MakeColor(last, last, last)));
}

// 1 x 1 fills only the first pass, 5 x 1 empties the passes that start below row 0, 1 x 6 those
// that start right of column 0, and 17 x 11 fills all seven.
INSTANTIATE_TEST_SUITE_P(Sizes, Adam7Sizes,
                         ::testing::Values(std::pair{1u, 1u}, std::pair{3u, 3u}, std::pair{5u, 1u},
                                           std::pair{1u, 6u}, std::pair{17u, 11u}));

TEST(PngPasses, ThreeByThreeAdam7HasTwoEmptyPasses) {
  std::vector<uint32_t> pixels;
  for (const png::PngPass& pass : png::PassesOf(3, 3, kInterlaceAdam7)) pixels.push_back(pass.rows * pass.pixels);
  // Empty passes stay in the list as 0, so the position still names the pass. The fourth holds (2,
  // 0), the fifth two pixels of row 2, the sixth two of column 1 and the seventh all of row 1; the
  // sum is 9.
  EXPECT_EQ(pixels, (std::vector<uint32_t>{1, 0, 0, 1, 2, 2, 3}));
  const auto plain = png::PassesOf(3, 3, kInterlaceNone);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_TRUE(plain[0].FullRows());
  EXPECT_EQ(plain[0].rows * plain[0].pixels, 9u);
}

// The first three fields are input, the others the expected description. Depth and bits per pixel
// can differ: 8-bit RGB has 24 bits of colour in 32.
struct LayoutCase {
  uint8_t colorType, bitDepth;
  bool transparency;
  RawImageFormat format;
  uint8_t depth, bitsPerPixel, redBits, redShift, alphaBits, alphaShift;
};

// Test parameters print as colour type, bit depth and transparency.
void PrintTo(const LayoutCase& c, std::ostream* out) {
  *out << "type" << int(c.colorType) << "_depth" << int(c.bitDepth) << (c.transparency ? "_trns" : "");
}


class PngLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PngLayouts, FollowTheFile) {
  const LayoutCase& c = GetParam();
  PngHeader header;
  header.Width = 3;
  header.Height = 2;
  header.ColorType = c.colorType;
  header.BitDepth = c.bitDepth;
  const RawImageDescription d = PngRasterDescription(header, c.transparency);
  EXPECT_EQ(d.Format, c.format);
  EXPECT_EQ(d.Width, 3u);
  EXPECT_EQ(d.Height, 2u);
  EXPECT_EQ(d.Depth, c.depth);
  EXPECT_EQ(d.BitsPerPixel, c.bitsPerPixel);
  EXPECT_EQ(d.RedBits, c.redBits);
  EXPECT_EQ(d.RedShift, c.redShift);
  EXPECT_EQ(d.AlphaBits, c.alphaBits);
  if (c.alphaBits != 0) {
    EXPECT_EQ(d.AlphaShift, c.alphaShift);
  }
  // Red fixes the other two channels: red at 16 puts green at 8, red at 32 puts it at 16, and blue
  // is at 0 in both.
  if (c.format == RawImageFormat::fmtRGBA) {
    EXPECT_EQ(d.GreenBits, c.redBits);
    EXPECT_EQ(d.GreenShift, c.redShift / 2);
    EXPECT_EQ(d.BlueShift, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PngLayouts,
    ::testing::Values(LayoutCase{0, 1, false, RawImageFormat::fmtGray, 1, 1, 1, 0, 0, 0}, LayoutCase{0, 4, true, RawImageFormat::fmtGray, 8, 8, 4, 0, 4, 4},
                      LayoutCase{0, 16, false, RawImageFormat::fmtGray, 16, 16, 16, 0, 0, 0},
                      LayoutCase{4, 8, false, RawImageFormat::fmtGray, 16, 16, 8, 0, 8, 8},
                      LayoutCase{4, 16, false, RawImageFormat::fmtGray, 32, 32, 16, 0, 16, 16},
                      LayoutCase{2, 8, false, RawImageFormat::fmtRGBA, 24, 32, 8, 16, 0, 0},
                      LayoutCase{2, 8, true, RawImageFormat::fmtRGBA, 32, 32, 8, 16, 8, 24},
                      LayoutCase{6, 8, false, RawImageFormat::fmtRGBA, 32, 32, 8, 16, 8, 24},
                      LayoutCase{2, 16, false, RawImageFormat::fmtRGBA, 48, 48, 16, 32, 0, 0},
                      LayoutCase{6, 16, false, RawImageFormat::fmtRGBA, 64, 64, 16, 32, 16, 48},
                      LayoutCase{3, 4, false, RawImageFormat::fmtRGBA, 32, 32, 8, 16, 0, 0},
                      LayoutCase{3, 8, true, RawImageFormat::fmtRGBA, 32, 32, 8, 16, 8, 24}));

// One pixel with eight different bytes, high byte first as PNG stores samples, so that swapped
// bytes or channels would show.
Bytes Rgba16File() {
  Bytes row;
  for (uint16_t sample : {0x1234, 0x5678, 0x9ABC, 0xDEF0}) {
    row.push_back(static_cast<uint8_t>(sample >> 8));
    row.push_back(static_cast<uint8_t>(sample));
  }
  return PngFile(Ihdr(1, 1, 16, 6), {Chunk("IDAT", Zlib(FilteredRows({row})))});
}

TEST(RasterPngReader, SixteenBitRgbaKeepsItsPrecisionOnlyWhenAsked) {
  RasterPngReader reader;
  reader.SetDescriptionFromFile(true);
  RasterImage wide;
  MemoryStream first = StreamOf(Rgba16File());
  reader.ReadImage(&first, wide);
  EXPECT_EQ(wide.DataDescription().BitsPerPixel, 64);
  EXPECT_TRUE(SameColor(wide.GetColor(0, 0), MakeColor(0x1234, 0x5678, 0x9ABC, 0xDEF0)));

  // Now the caller's 24-bit description holds and only the size comes from the file. 0x1234 keeps
  // its high byte 0x12, which reads back as 0x1212.
  reader.SetDescriptionFromFile(false);
  RasterImage narrow;
  narrow.SetDescription(Desc24BGR);
  MemoryStream second = StreamOf(Rgba16File());
  reader.ReadImage(&second, narrow);
  EXPECT_EQ(narrow.DataDescription().BitsPerPixel, 24);
  EXPECT_EQ(narrow.Width(), 1);
  EXPECT_TRUE(SameColor(narrow.GetColor(0, 0), MakeColor(0x1212, 0x5656, 0x9A9A)));
}

// Gray of 1, 2 and 4 bits keeps its own width in the raster; every level
// reads back exactly scaled (level 10 of 4 bits is 0xAAAA, 170 in 8 bits).
TEST(RasterPngReader, NarrowGrayLevelsReadBackExactlyScaled) {
  for (uint8_t bits : {1, 2, 4}) {
    SCOPED_TRACE(::testing::Message() << int{bits} << "-bit gray");
    const uint32_t levels = 1u << bits;
    Bytes row((levels * bits + 7) / 8, 0);
    // The leftmost pixel takes the highest bits. With 2 bits, level 1 is shifted by 8 - 2 - 2 = 4,
    // and the four levels pack into the single byte 0x1B.
    for (uint32_t level = 0; level < levels; ++level)
      row[level * bits / 8] |= static_cast<uint8_t>(level << (8 - bits - level * bits % 8));
    MemoryStream file = StreamOf(PngFile(Ihdr(levels, 1, bits, 0), {Chunk("IDAT", Zlib(FilteredRows({row})))}));
    RasterPngReader reader;
    reader.SetDescriptionFromFile(true);
    RasterImage image;
    reader.ReadImage(&file, image);
    ASSERT_EQ(image.DataDescription().RedBits, bits);
    for (uint32_t level = 0; level < levels; ++level) {
      // 0xFFFF divides evenly by 1, 3 and 15, so no rounding enters: a 2-bit level 2 is 2 * 0x5555
      // = 0xAAAA.
      const auto gray = static_cast<uint16_t>(level * (0xFFFF / (levels - 1)));
      EXPECT_TRUE(SameColor(image.GetColor(static_cast<int>(level), 0), MakeColor(gray, gray, gray))) << "level " << level;
    }
  }
}

// 32 x 134 million palette pixels: the inflated data would fit, the 32-bit
// raster would not. The limit applies before the store is sized.
TEST(RasterPngReader, RefusesALayoutPastTheRasterLimitBeforeSizing) {
  // At 4 bytes a pixel the raster needs 128 * 134217760 bytes, 4096 more than 16 GiB. A size
  // computed in 32 bits would wrap to those 4096 and seem to fit.
  const Bytes file = PngFile(Ihdr(32, 0x08000020, 1, 3), {Chunk("PLTE", {1, 2, 3}), Chunk("IDAT", Zlib({0}))});
  RasterPngReader reader;
  reader.SetDescriptionFromFile(true);
  RasterImage image;
  MemoryStream stream = StreamOf(file);
  try {
    reader.ReadImage(&stream, image);
    FAIL() << "read";
  } catch (const ImageException& e) {
    EXPECT_EQ(e.Message(), "Image too large (32 x 134217760)");
  }
  // A height of 0 shows that the refusal came before the image was resized.
  EXPECT_EQ(image.Height(), 0);
}

TEST(RasterPngReader, PaletteHasAlphaFollowsTheLastFile) {
  const Bytes keyed = PngFile(Ihdr(1, 1, 8, 3), {Chunk("PLTE", {1, 2, 3}), Chunk("tRNS", {0}),
                                                 Chunk("IDAT", Zlib(FilteredRows({{0}})))});
  const Bytes plain = PngFile(Ihdr(1, 1, 8, 3), {Chunk("PLTE", {1, 2, 3}), Chunk("IDAT", Zlib(FilteredRows({{0}})))});
  RasterPngReader reader;
  reader.SetDescriptionFromFile(true);
  RasterImage image;
  MemoryStream first = StreamOf(keyed);
  reader.ReadImage(&first, image);
  EXPECT_TRUE(reader.PaletteHasAlpha());
  EXPECT_EQ(image.DataDescription().AlphaBits, 8);
  // The file without tRNS has to come second: only then would a flag left over from the first read
  // show.
  MemoryStream second = StreamOf(plain);
  reader.ReadImage(&second, image);
  EXPECT_FALSE(reader.PaletteHasAlpha());
  EXPECT_EQ(image.DataDescription().AlphaBits, 0);
}

TEST(PngReader, PeeksTheFullHeaderSize) {
  PngReader reader;
  // 70000 does not fit in 16 bits, so a size cut to its low half would fail here.
  MemoryStream wide = StreamOf(PngFile(Ihdr(70000, 3, 8, 0), {}));
  EXPECT_EQ(reader.PeekImageSize(wide).x, 70000);
  EXPECT_EQ(reader.PeekImageSize(wide).y, 0);  // the stream moved on: no signature there
  MemoryStream again = StreamOf(PngFile(Ihdr(70000, 3, 8, 0), {}));
  EXPECT_EQ(reader.PeekImageSize(again).y, 3);
  // Input shorter than the signature gives a size of 0 and no exception.
  MemoryStream other = StreamOf(Bytes{1, 2, 3});
  EXPECT_EQ(reader.PeekImageSize(other).x, 0);
}

}  // namespace
}  // namespace talvik::testing
