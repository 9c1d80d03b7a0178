// Every header kind, bit count and compression the reader accepts, as small
// hand-built files with the colours they must decode to. Each file is read
// twice: into a 16-bit-per-channel store (exact colours) and the way the
// platform reads (layout from the file, automatic mask), where the bytes must
// equal those of the same read with the fast paths switched off.
#include <gtest/gtest.h>

#include "bmp_test_support.h"
#include "tests/support/fast_paths_off.h"

namespace talvik::testing {
namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

struct FormatCase {
  std::string name;
  BmpFixture file;
  std::vector<Rgba16> expected;  // row by row from the top
  uint8_t depth;                 // Depth of the layout the file gets
  uint8_t alphaBits;
};

std::vector<uint32_t> Palette256(std::initializer_list<uint32_t> first) {
  std::vector<uint32_t> palette(first);
  palette.resize(256, 0);
  return palette;
}

BmpFixture File(uint32_t headerSize, int32_t width, int32_t height, uint16_t bitCount, uint32_t compression,
                std::vector<uint8_t> pixels) {
  BmpFixture f;
  f.headerSize = headerSize;
  f.width = width;
  f.height = height;
  f.bitCount = bitCount;
  f.compression = compression;
  f.pixels = std::move(pixels);
  return f;
}

const Rgba16 kRedColor = Rgb8(0xFF, 0, 0), kGreenColor = Rgb8(0, 0xFF, 0), kBlueColor = Rgb8(0, 0, 0xFF);

std::vector<FormatCase> PaletteCases() {
  std::vector<FormatCase> cases;
  {
    BmpFixture f = File(12, 2, 2, 8, 0, Lines({{0, 1}, {2, 3}}));
    f.palette = Palette256({0x102030, kRed, kGreen, kBlue});
    cases.push_back({"Core8Bit", f, {kGreenColor, kBlueColor, Rgb8(0x10, 0x20, 0x30), kRedColor}, 24, 0});
  }
  {
    BmpFixture f = File(12, 3, 1, 4, 0, Lines({{0x21, 0x00}}));
    f.palette = {kRed, kGreen, kBlue, kWhite, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    cases.push_back({"Core4Bit", f, {kBlueColor, kGreenColor, kRedColor}, 24, 0});
  }
  {
    BmpFixture f = File(40, 3, 2, 1, 0, Lines({{0b10100000}, {0b01000000}}));
    f.palette = {0x000000, kWhite};
    cases.push_back({"Info1Bit", f, {Rgb8(0, 0, 0), Rgb8(255, 255, 255), Rgb8(0, 0, 0), Rgb8(255, 255, 255),
                                      Rgb8(0, 0, 0), Rgb8(255, 255, 255)}, 1, 0});
  }
  {
    BmpFixture f = File(40, 3, 1, 4, 0, Lines({{0x12, 0x00}}));
    f.colorsUsed = 3;
    f.palette = {kRed, kGreen, kBlue};
    cases.push_back({"Info4BitThreeColorsUsed", f, {kGreenColor, kBlueColor, kRedColor}, 24, 0});
  }
  {
    BmpFixture f = File(40, 2, 1, 8, 0, Lines({{1, 0}}));
    f.colorsUsed = 2;
    f.palette = {0x0A0B0C, 0xC0B0A0};
    cases.push_back({"Info8BitTwoColorsUsed", f, {Rgb8(0xC0, 0xB0, 0xA0), Rgb8(0x0A, 0x0B, 0x0C)}, 24, 0});
  }
  {
    // Bottom line: runs (2 x 1)(2 x 2); top line: a literal of three (odd,
    // so padded), a run of one, end of bitmap.
    BmpFixture f = File(40, 4, 2, 8, 1, {2, 1, 2, 2, 0, 0, 0, 3, 3, 2, 1, 0, 1, 0, 0, 1});
    f.colorsUsed = 4;
    f.palette = {kRed, kGreen, kBlue, kWhite};
    cases.push_back({"Rle8", f, {Rgb8(255, 255, 255), kBlueColor, kGreenColor, kRedColor, kGreenColor, kGreenColor,
                                  kBlueColor, kBlueColor}, 24, 0});
  }
  {
    // Bottom line: a run of five alternating nibbles 1, 2; top line: a
    // literal of three nibbles (two bytes, no pad) and a run of two sixes.
    BmpFixture f = File(40, 5, 2, 4, 2, {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 2, 0x66, 0, 1});
    f.palette = {0, kRed, kGreen, 0x000001, 0x000002, 0x000003, 0x000004};
    f.colorsUsed = 7;
    const Rgba16 r = kRedColor, g = kGreenColor;
    cases.push_back({"Rle4", f, {Rgb8(0, 0, 1), Rgb8(0, 0, 2), Rgb8(0, 0, 3), Rgb8(0, 0, 4), Rgb8(0, 0, 4), r, g, r,
                                 g, r}, 24, 0});
  }
  return cases;
}

std::vector<FormatCase> DirectColorCases() {
  std::vector<FormatCase> cases;
  // 0x5816: red and blue 0b10110 (0xB5AD), green 0; 0x7FFF is white; 0x0200
  // is green 0b10000, whose bits repeated give 0x8421 (a 6-bit field would
  // read back 0x86).
  cases.push_back({"Rgb555", File(40, 4, 1, 16, 0, Lines({Concat({LE16(0x5816), LE16(0x7FFF), LE16(0x03E0), LE16(0x0200)})})),
                   {MakeColor(0xB5AD, 0, 0xB5AD), ColorWhite, MakeColor(0, 0xFFFF, 0), MakeColor(0, 0x8421, 0)}, 15, 0});
  {
    BmpFixture f = File(40, 2, 1, 16, 3, Lines({Concat({LE16(0x0200), LE16(0x7C1F)})}));
    f.masks = {0x7C00, 0x03E0, 0x001F};
    cases.push_back({"Bitfield555", f, {MakeColor(0, 0x8421, 0), MakeColor(0xFFFF, 0, 0xFFFF)}, 15, 0});
  }
  {
    // Alpha 4 bits at 12, red at 8, green at 4, blue at 0. The 16-bit
    // layout keeps no alpha, so 24 bits keep the colours exactly.
    BmpFixture f = File(108, 2, 1, 16, 3, Lines({Concat({LE16(0xF1A5), LE16(0x0C36)})}));
    f.masks = {0x0F00, 0x00F0, 0x000F, 0xF000};
    cases.push_back({"Bitfield4444", f, {MakeColor(0x1111, 0xAAAA, 0x5555, 0xFFFF), MakeColor(0xCCCC, 0x3333, 0x6666, 0)},
                     24, 0});
  }
  {
    // Red 2 bits at 4, green 3 bits at 1, blue 1 bit at 0.
    BmpFixture f = File(40, 2, 1, 16, 3, Lines({Concat({LE16(0x1B), LE16(0x24)})}));
    f.masks = {0x30, 0x0E, 0x01};
    cases.push_back({"Bitfield231", f, {MakeColor(0x5555, 0xB6DB, 0xFFFF), MakeColor(0xAAAA, 0x4924, 0)}, 24, 0});
  }
  {
    BmpFixture f = File(40, 3, 1, 16, 3, Lines({Concat({LE16(0xF800), LE16(0x0400), LE16(0x001F)})}));
    f.masks = {0xF800, 0x07E0, 0x001F};
    // A 6-bit green of 0b100000 repeats as 0x8208.
    cases.push_back({"Bitfield565", f, {MakeColor(0xFFFF, 0, 0), MakeColor(0, 0x8208, 0), MakeColor(0, 0, 0xFFFF)}, 16, 0});
  }
  {
    BmpFixture f = File(52, 1, 1, 16, 3, Lines({LE16(0x07E0)}));
    f.masks = {0xF800, 0x07E0, 0x001F};
    cases.push_back({"V2Bitfield565", f, {MakeColor(0, 0xFFFF, 0)}, 16, 0});
  }
  {
    // Alpha mask from the header (1-5-5-5).
    BmpFixture f = File(108, 2, 1, 16, 3, Lines({Concat({LE16(0xFC00), LE16(0x001F)})}));
    f.masks = {0x7C00, 0x03E0, 0x001F, 0x8000};
    cases.push_back({"V4Bitfield1555", f, {MakeColor(0xFFFF, 0, 0, 0xFFFF), MakeColor(0, 0, 0xFFFF, 0)}, 15, 0});
  }
  cases.push_back({"Rgb24", File(40, 2, 2, 24, 0, Lines({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}})),
                   {Rgb8(9, 8, 7), Rgb8(12, 11, 10), Rgb8(3, 2, 1), Rgb8(6, 5, 4)}, 24, 0});
  cases.push_back({"Core24", File(12, 1, 1, 24, 0, Lines({{0x10, 0x20, 0x30}})), {Rgb8(0x30, 0x20, 0x10)}, 24, 0});
  cases.push_back({"TopDown24", File(40, 1, -2, 24, 0, Lines({{1, 2, 3}, {4, 5, 6}})),
                   {Rgb8(3, 2, 1), Rgb8(6, 5, 4)}, 24, 0});
  {
    BmpFixture f = File(40, 2, 1, 24, 3, Lines({{0x11, 0x22, 0x33, 0x44, 0x55, 0x66}}));
    f.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    cases.push_back({"Bitfield24", f, {Rgb8(0x33, 0x22, 0x11), Rgb8(0x66, 0x55, 0x44)}, 24, 0});
  }
  cases.push_back({"Rgb32WithAlpha", File(40, 2, 1, 32, 0, Lines({{1, 2, 3, 0x80, 4, 5, 6, 0xFF}})),
                   {Rgb8(3, 2, 1, 0x80), Rgb8(6, 5, 4, 0xFF)}, 32, 8});
  cases.push_back({"Rgb32AllAlphaZero", File(40, 2, 1, 32, 0, Lines({{1, 2, 3, 0, 4, 5, 6, 0}})),
                   {Rgb8(3, 2, 1, 0), Rgb8(6, 5, 4, 0)}, 32, 0});
  {
    BmpFixture f = File(124, 1, 1, 32, 0, Lines({{1, 2, 3, 0x80}}));
    f.masks = {0xFF0000, 0xFF00, 0xFF, 0};
    cases.push_back({"V5Rgb32WithoutAlphaMask", f, {Rgb8(3, 2, 1)}, 24, 0});
  }
  {
    BmpFixture f = File(40, 1, 1, 32, 3, Lines({{1, 2, 3, 0x40}}));
    f.masks = {0xFF0000, 0xFF00, 0xFF};
    cases.push_back({"Bitfield32WithDefaultAlpha", f, {Rgb8(3, 2, 1, 0x40)}, 32, 8});
  }
  {
    // The colour masks use the top byte, so the default alpha mask is dropped.
    BmpFixture f = File(40, 1, 1, 32, 3, Lines({{1, 2, 3, 0x40}}));
    f.masks = {0xFF000000, 0xFF00, 0xFF};
    cases.push_back({"Bitfield32OverlappingAlpha", f, {Rgb8(0x40, 2, 1)}, 24, 0});
  }
  {
    // A 56-byte header carries an alpha mask, but only 108 bytes and more are
    // read for it: the default top byte stays alpha.
    BmpFixture f = File(56, 1, 1, 32, 3, Lines({{1, 2, 3, 0x40}}));
    f.masks = {0xFF0000, 0xFF00, 0xFF, 0};
    cases.push_back({"V3Bitfield32", f, {Rgb8(3, 2, 1, 0x40)}, 32, 8});
  }
  {
    BmpFixture f = File(108, 1, 1, 32, 3, Lines({{0x12, 0x34, 0x56, 0x78}}));
    f.masks = {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF};
    cases.push_back({"V4Bitfield32Reordered", f, {Rgb8(0x34, 0x56, 0x78, 0x12)}, 32, 8});
  }
  return cases;
}

std::vector<FormatCase> AllCases() {
  std::vector<FormatCase> cases = PaletteCases();
  for (FormatCase& c : DirectColorCases()) cases.push_back(std::move(c));
  return cases;
}

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class ReaderFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ReaderFormat, DecodesExactColors) {
  const FormatCase& c = GetParam();
  const DecodedImage decoded = DecodeExactly(c.file.Bytes());
  ASSERT_EQ(decoded.width, c.file.width);
  ASSERT_EQ(decoded.height, std::abs(c.file.height));
  ASSERT_EQ(decoded.colors.size(), c.expected.size());
  for (size_t i = 0; i < c.expected.size(); ++i)
    EXPECT_TRUE(ColorsEqual(decoded.colors[i], c.expected[i]))
        << "pixel " << i << ": " << ColorText(decoded.colors[i]) << " expected " << ColorText(c.expected[i]);
}

TEST_P(ReaderFormat, StoresTheSameBytesAsPerPixelWrites) {
  const FormatCase& c = GetParam();
  RasterImage image;
  ReadBmp(c.file.Bytes(), image, ReaderMaskMode::mmAuto);
  const RawImageDescription& d = image.DataDescription();
  EXPECT_EQ(d.Depth, c.depth);
  EXPECT_EQ(d.AlphaBits, c.alphaBits);
  EXPECT_EQ(d.MaskBitsPerPixel, 1);

  const StoredRaster slow = WithFastPathsOff([&] {
    RasterImage perPixel;
    ReadBmp(c.file.Bytes(), perPixel, ReaderMaskMode::mmAuto);
    return StoredBytes(perPixel);
  });
  const StoredRaster fast = StoredBytes(image);
  EXPECT_EQ(fast.data, slow.data);
  EXPECT_EQ(fast.mask, slow.mask);
  EXPECT_TRUE(image.HasMask());

  // The automatic mask colour is the first stored pixel: bottom-left unless
  // the file is top-down. The palettes here have distinct colours, so
  // comparing colours equals comparing indexes.
  const int width = image.Width();
  const int height = image.Height();
  const Rgba16 maskColor = c.expected[static_cast<size_t>(c.file.height > 0 ? height - 1 : 0) * width];
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      EXPECT_EQ(image.Masked(x, y), ColorsEqual(c.expected[static_cast<size_t>(y) * width + x], maskColor))
          << "pixel " << x << "," << y;
}

// Read the way the platform reads, every colour keeps the high byte of its
// exact value (and its alpha where the layout has alpha): the layout the
// file gets loses nothing a saved 8-bit channel could show.
TEST_P(ReaderFormat, LayoutKeepsEveryDecodedColour) {
  const FormatCase& c = GetParam();
  RasterImage image;
  ReadBmp(c.file.Bytes(), image, ReaderMaskMode::mmNone);
  const bool alpha = image.DataDescription().AlphaBits > 0;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const Rgba16 got = image.GetColor(x, y);
      const Rgba16 want = c.expected[static_cast<size_t>(y) * image.Width() + x];
      EXPECT_TRUE(got.red >> 8 == want.red >> 8 && got.green >> 8 == want.green >> 8 &&
                  got.blue >> 8 == want.blue >> 8 && (!alpha || got.alpha >> 8 == want.alpha >> 8))
          << "pixel " << x << "," << y << ": " << ColorText(got) << " expected " << ColorText(want);
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, ReaderFormat, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

}  // namespace
}  // namespace talvik::testing
