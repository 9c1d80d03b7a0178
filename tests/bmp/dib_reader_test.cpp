// Reader behaviour beyond plain decoding: masks, alpha, palettes, data
// offsets, RLE corner cases, truncation, errors and progress.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "bmp_test_support.h"
#include "imaging/exception.h"
#include "imaging/memory_image.h"
#include "imaging/memory_stream.h"

namespace talvik::testing {
namespace {

// Leaves the bit count and compression at the fixture's defaults. Tests for 16 or 32 bits start
// from this and change bitCount afterwards, so the pixel bytes passed in must already be laid out,
// line padding included, for the count the test ends up with.
BmpFixture Rgb24File(int32_t width, int32_t height, std::vector<uint8_t> pixels) {
  BmpFixture f;
  f.width = width;
  f.height = height;
  f.pixels = std::move(pixels);
  return f;
}

BmpFixture PaletteFile(uint16_t bitCount, uint32_t compression, int32_t width, int32_t height,
                       std::vector<uint32_t> palette, std::vector<uint8_t> pixels) {
  BmpFixture f;
  f.bitCount = bitCount;
  f.compression = compression;
  f.width = width;
  f.height = height;
  // The count is taken before the move below, which leaves the argument in an unspecified state.
  // Tests that need a different header count overwrite colorsUsed after the call.
  f.colorsUsed = static_cast<uint32_t>(palette.size());
  f.palette = std::move(palette);
  f.pixels = std::move(pixels);
  return f;
}

// Collects the bits row by row from the top line down. Pixel bytes in these files start with the
// bottom line, so an expected list of bits has its lines in the opposite order to the file's
// bytes.
std::vector<bool> MaskBits(RasterImage& image) {
  std::vector<bool> bits;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) bits.push_back(image.Masked(x, y));
  return bits;
}

// Bottom line: white, red, white; top line: red, white, blue.
std::vector<uint8_t> WhiteCornerFile() {
  // Each triple is stored blue, green, red, so {0, 0, 255} is red. The first inner list is the
  // bottom line of the picture.
  return Rgb24File(3, 2, Lines({{255, 255, 255, 0, 0, 255, 255, 255, 255}, {0, 0, 255, 255, 255, 255, 255, 0, 0}}))
      .Bytes();
}

// Entries 0 and 1 are the same red; the first stored pixel has index 0.
std::vector<uint8_t> DuplicateRedFile() {
  return PaletteFile(8, 0, 3, 1, {0xFF0000, 0xFF0000, 0x00FF00}, Lines({{0, 1, 2}})).Bytes();
}

// A file read with a mask mode (and the colour mmColor compares with), into
// the layout the file chooses or the caller's, and what the reader and the
// mask then hold; an empty expectation is not checked.
struct MaskCase {
  const char* name;
  std::vector<uint8_t> (*file)();
  ReaderMaskMode mode;
  // Left empty, the reader's own MaskColor stays as it was constructed.
  std::optional<Rgba16> maskColor;
  std::optional<RawImageDescription> layout;
  std::optional<bool> hasMask;
  std::optional<int> maskIndex;
  // Compared with the reader's MaskColor after the read, the same field that maskColor fills
  // before it.
  std::optional<Rgba16> readMaskColor;
  // In MaskBits order, top line first.
  std::vector<bool> bits;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name for a
// failing parameter instead of the bytes of the struct, so it has to stay in the same namespace as
// MaskCase.
void PrintTo(const MaskCase& c, std::ostream* out) { *out << c.name; }

std::vector<MaskCase> MaskCases() {
  const Rgba16 red = Rgb8(255, 0, 0);
  // In the first case the key is the white pixel at the bottom left: the top line red, white, blue
  // gives false, true, false, and the bottom line white, red, white gives true, false, true. The
  // two DuplicateRedFile cases differ only in the second pixel: index 1 is not index 0, so
  // automatic mode leaves it unmasked, while its colour equals the key, so colour mode marks it.
  return {
      {"AutoMasksEveryPixelOfTheBottomLeftColor", WhiteCornerFile, ReaderMaskMode::mmAuto, {}, {}, true, {}, {},
       {false, true, false, true, false, true}},
      {"NoneWritesNoMaskBit", WhiteCornerFile, ReaderMaskMode::mmNone, {}, {}, false, {}, {}, std::vector<bool>(6, false)},
      {"ColorModeUsesTheGivenColor", WhiteCornerFile, ReaderMaskMode::mmColor, red, {}, {}, {}, {},
       {true, false, false, false, true, false}},
      {"AutoComparesIndexesOfPaletteFiles", DuplicateRedFile, ReaderMaskMode::mmAuto, {}, {}, {}, 0, red, {true, false, false}},
      {"ColorModeComparesColorsOfPaletteFiles", DuplicateRedFile, ReaderMaskMode::mmColor, red, {}, {}, {}, {}, {true, true, false}},
      {"AutoOnDirectColorFilesHasNoIndex", WhiteCornerFile, ReaderMaskMode::mmAuto, {}, Desc24BGRMasked, {}, -1, ColorWhite, {}},
  };
}

class DibReaderMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(DibReaderMask, MarksThePixelsOfItsMode) {
  const MaskCase& c = GetParam();
  BmpReader reader;
  reader.SetMaskMode(c.mode);
  // Has to be set before the read, since the colour mode compares the pixels with it while they
  // are decoded.
  if (c.maskColor) reader.MaskColor = *c.maskColor;
  RasterImage image;
  if (c.layout) {
    // The layout has to be in place before ReadImage, because this branch does not ask the reader
    // to take one from the file.
    image.SetDescription(*c.layout);
    MemoryStream stream = StreamOf(c.file());
    reader.ReadImage(&stream, image);
  } else {
    ReadBmp(c.file(), image, reader);
  }
  if (c.hasMask) {
    EXPECT_EQ(image.HasMask(), *c.hasMask);
  }
  if (c.maskIndex) {
    EXPECT_EQ(reader.MaskIndex(), *c.maskIndex);
  }
  if (c.readMaskColor) {
    EXPECT_TRUE(ColorsEqual(reader.MaskColor, *c.readMaskColor));
  }
  // Six false bits are a real expectation and are compared; only a list with no elements skips the
  // check.
  if (!c.bits.empty()) {
    EXPECT_EQ(MaskBits(image), c.bits);
  }
}

// The generator's result becomes part of the test name, so case names have to be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(Modes, DibReaderMask, ::testing::ValuesIn(MaskCases()),
                         [](const ::testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

TEST(DibReaderAlpha, AllZeroAlphaReadsOpaqueAndKeepsTheMask) {
  BmpFixture f = Rgb24File(2, 1, Lines({{1, 2, 3, 0, 4, 5, 6, 0}}));
  // The same eight bytes now mean two pixels of four bytes, each with a fourth byte of 0 as its
  // alpha.
  f.bitCount = 32;
  BmpReader reader;
  reader.SetMaskMode(ReaderMaskMode::mmAuto);
  RasterImage image;
  ReadBmp(f.Bytes(), image, reader);
  EXPECT_TRUE(reader.AlphaAllZero());
  // The depth stays at 32 although the layout has no alpha bits: the fourth byte is still stored,
  // but it no longer counts as alpha.
  EXPECT_EQ(image.DataDescription().Depth, 32);
  EXPECT_EQ(image.DataDescription().AlphaBits, 0);
  // This layout is read by the generic accessors, which widen by their own
  // rule: only the high bytes are the file's.
  const Rgba16 first = image.GetColor(0, 0);
  EXPECT_EQ(first.red >> 8, 3);
  EXPECT_EQ(first.green >> 8, 2);
  EXPECT_EQ(first.blue >> 8, 1);
  EXPECT_EQ(first.alpha, AlphaOpaque);
  EXPECT_EQ(image.GetColor(1, 0).alpha, AlphaOpaque);
  EXPECT_TRUE(image.HasMask());
  // The key is the first pixel (1, 2, 3); the second (4, 5, 6) differs, so only the first bit is
  // set. Dropping the alpha channel must not drop the mask.
  EXPECT_EQ(MaskBits(image), (std::vector<bool>{true, false}));
}

// The counterpart of the all-zero case: a single non-zero alpha byte anywhere makes the channel
// count for the whole picture, so the first pixel keeps its alpha of 0 and reads as fully
// transparent.
TEST(DibReaderAlpha, OneNonZeroAlphaKeepsTheChannel) {
  BmpFixture f = Rgb24File(2, 1, Lines({{1, 2, 3, 0, 4, 5, 6, 0x80}}));
  f.bitCount = 32;
  RasterImage image;
  ReadBmp(f.Bytes(), image);
  EXPECT_EQ(image.DataDescription().AlphaBits, 8);
  // The byte 0x80 widens to 16 bits by repetition, 0x80 * 257 = 0x8080.
  EXPECT_EQ(image.GetColor(1, 0).alpha, 0x8080);
  EXPECT_EQ(image.GetColor(0, 0).alpha, 0);
}

TEST(DibReaderPalette, ColorsUsedZeroReadsAllEntries) {
  std::vector<uint32_t> palette(256, 0);
  // Only the last entry is not black and the only pixel points at it, so a reader that took fewer
  // than 256 entries would return black here.
  palette[255] = 0x123456;
  BmpFixture f = PaletteFile(8, 0, 1, 1, palette, Lines({{255}}));
  // Replaces the 256 that PaletteFile wrote. In an 8-bit file a count of zero stands for the full
  // 2^8 entries.
  f.colorsUsed = 0;
  EXPECT_TRUE(ColorsEqual(DecodeExactly(f.Bytes()).At(0, 0), Rgb8(0x12, 0x34, 0x56)));
}

TEST(DibReaderPalette, IndexesPastTheColorsUsedReadBlack) {
  // Two entries are declared and stored. Index 1 is the last valid one, 2 is the first past the
  // end and 255 is the largest an 8-bit pixel can hold, so both ends of the undefined range are
  // covered.
  const auto bytes = PaletteFile(8, 0, 3, 1, {0xFFFFFF, 0x00FF00}, Lines({{1, 2, 255}})).Bytes();
  const DecodedImage decoded = DecodeExactly(bytes);
  EXPECT_TRUE(ColorsEqual(decoded.At(0, 0), Rgb8(0, 255, 0)));
  EXPECT_TRUE(ColorsEqual(decoded.At(1, 0), ColorBlack));
  EXPECT_TRUE(ColorsEqual(decoded.At(2, 0), ColorBlack));
}

struct OneBitCase {
  const char* name;
  std::vector<uint32_t> palette;  // entries 0 and 1
  bool grayLayout;                // the 1-bit gray layout loses nothing
};

// A 1-bit file keeps the 1-bit gray layout only when both of its colours are
// pure black or white; any other pair is read into 24-bit B, G, R, so that
// both colours survive.
TEST(DibReaderPalette, OneBitFilesKeepBothColours) {
  // The two near cases show that the comparison is exact: 0xFFFFFE misses white by one step of
  // blue and already needs the 24-bit layout. WhiteWhite stays gray, so there the stored bits 0
  // and 1 must both come out white.
  const OneBitCase cases[] = {
      {"BlackWhite", {0x000000, 0xFFFFFF}, true},     {"WhiteBlack", {0xFFFFFF, 0x000000}, true},
      {"WhiteWhite", {0xFFFFFF, 0xFFFFFF}, true},     {"GreenBlue", {0x40FF40, 0x4040FF}, false},
      {"RedBlue", {0xFF0000, 0x0000FF}, false},       {"BlackNearBlack", {0x000000, 0x010101}, false},
      {"WhiteNearWhite", {0xFFFFFF, 0xFFFFFE}, false}};
  for (const OneBitCase& c : cases) {
    SCOPED_TRACE(c.name);
    RasterImage image;
    // The leftmost pixel is the highest bit of the byte, so 0b01000000 gives pixel 0 index 0 and
    // pixel 1 index 1, and both palette entries are used.
    ReadBmp(PaletteFile(1, 0, 2, 1, c.palette, Lines({{0b01000000}})).Bytes(), image);
    const RawImageDescription& d = image.DataDescription();
    EXPECT_EQ(d.Format, c.grayLayout ? RawImageFormat::fmtGray : RawImageFormat::fmtRGBA);
    EXPECT_EQ(d.Depth, c.grayLayout ? 1 : 24);
    for (int x = 0; x < 2; ++x) {
      const uint32_t rgb = c.palette[static_cast<size_t>(x == 0 ? 0 : 1)];
      const Rgba16 expected = Rgb8(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
      EXPECT_TRUE(ColorsEqual(image.GetColor(x, 0), expected)) << "pixel " << x << ": " << ColorText(image.GetColor(x, 0));
    }
  }
}

TEST(DibReaderDataOffset, ZeroMeansRightAfterThePalette) {
  BmpFixture f = PaletteFile(8, 0, 1, 1, {0x000000, 0x00FF00}, Lines({{1}}));
  // Overrides the offset in the header, so the reader has to work out where the pixels start from
  // the header sizes and the two palette entries.
  f.dataOffset = 0;
  EXPECT_TRUE(ColorsEqual(DecodeExactly(f.Bytes()).At(0, 0), Rgb8(0, 255, 0)));
}

TEST(DibReaderDataOffset, SkipsBytesBeforeThePixels) {
  // The eight nines are part of the fixture's pixel bytes and come before the real line. Reading
  // from the usual place would give the colour (9, 9, 9).
  BmpFixture f = Rgb24File(1, 1, Concat({{9, 9, 9, 9, 9, 9, 9, 9}, Lines({{1, 2, 3}})}));
  // 54 is the 14-byte file header plus the 40-byte info header; 8 is the filler.
  f.dataOffset = 54 + 8;
  EXPECT_TRUE(ColorsEqual(DecodeExactly(f.Bytes()).At(0, 0), Rgb8(3, 2, 1)));
}

// Entry i is the gray with all three channels equal to i, so a decoded channel value is also the
// palette index that was read.
const std::vector<uint32_t> kFourGrays = {0x000000, 0x010101, 0x020202, 0x030303};

TEST(DibReaderRle, EndOfBitmapEndsOnlyItsLine) {
  // Three lines of one pixel: 1, end of bitmap; 2, end of line; 3.
  const auto bytes = PaletteFile(8, 1, 1, 3, kFourGrays, {1, 1, 0, 1, 1, 2, 0, 0, 1, 3, 0, 1}).Bytes();
  // The pair 0, 1 after the first pixel would normally finish the picture. Here decoding goes on
  // with the next line, so the codes for 2 and 3 still count.
  const DecodedImage d = DecodeExactly(bytes);
  EXPECT_TRUE(ColorsEqual(d.At(0, 2), Rgb8(1, 1, 1)));
  EXPECT_TRUE(ColorsEqual(d.At(0, 1), Rgb8(2, 2, 2)));
  EXPECT_TRUE(ColorsEqual(d.At(0, 0), Rgb8(3, 3, 3)));
}

TEST(DibReaderRle, RunsAndLiteralsPastTheLineAreClipped) {
  // Two pixels a line. Bottom: a run of 200 threes. Top: a literal of five
  // (padded), whose last three bytes fall outside the line.
  const auto rle8 = PaletteFile(8, 1, 2, 2, kFourGrays, {200, 3, 0, 0, 0, 5, 1, 2, 3, 3, 3, 0, 0, 1}).Bytes();
  // The excess has to be consumed as well as dropped: if the decoder stopped inside the literal,
  // it would take the leftover bytes and the padding for codes.
  const DecodedImage d8 = DecodeExactly(rle8);
  EXPECT_TRUE(ColorsEqual(d8.At(0, 1), Rgb8(3, 3, 3)));
  EXPECT_TRUE(ColorsEqual(d8.At(1, 1), Rgb8(3, 3, 3)));
  EXPECT_TRUE(ColorsEqual(d8.At(0, 0), Rgb8(1, 1, 1)));
  EXPECT_TRUE(ColorsEqual(d8.At(1, 0), Rgb8(2, 2, 2)));

  // The same with nibbles; a 4-bit line of two pixels is four bytes (eight nibbles).
  const auto rle4 = PaletteFile(4, 2, 2, 2, kFourGrays, {255, 0x33, 0, 0, 0, 11, 0x12, 0x33, 0x33, 0x33, 0x33, 0x30, 0, 0, 0, 1}).Bytes();
  // The run of 255 and the literal of 11 nibbles both exceed the eight nibbles of the line's
  // storage, not just its two pixels. Eleven nibbles fill six bytes, an even number, so no padding
  // byte follows this literal.
  const DecodedImage d4 = DecodeExactly(rle4);
  EXPECT_TRUE(ColorsEqual(d4.At(0, 1), Rgb8(3, 3, 3)));
  EXPECT_TRUE(ColorsEqual(d4.At(0, 0), Rgb8(1, 1, 1)));
  EXPECT_TRUE(ColorsEqual(d4.At(1, 0), Rgb8(2, 2, 2)));
}

TEST(DibReaderRle, AFileOfAFewBytesMayDeclareAsManyPixelsAsAnyFileMay) {
  // 4096 x 4096 is the largest picture that needs no minimum file size; one column more is refused
  // in the TruncatedBeyondItsFile error case. The only code is an immediate end of bitmap, so the
  // corner checked below is not written by any code and has index 0.
  const DecodedImage d = DecodeExactly(PaletteFile(8, 1, 4096, 4096, kFourGrays, {0, 1}).Bytes());
  EXPECT_TRUE(ColorsEqual(d.At(4095, 0), Rgb8(0, 0, 0)));
}

TEST(DibReaderRle, PixelsALineDoesNotReachKeepThePreviousLine) {
  // Bottom: 1, 2. Top: only its first pixel (3), then end of line.
  const DecodedImage d = DecodeExactly(PaletteFile(8, 1, 2, 2, kFourGrays, {1, 1, 1, 2, 0, 0, 1, 3, 0, 1}).Bytes());
  EXPECT_TRUE(ColorsEqual(d.At(0, 0), Rgb8(3, 3, 3)));
  // The 2 comes from the bottom line: an end-of-line code leaves the rest of the line as the line
  // decoded before it. Running out of data is treated differently, as the truncation tests show.
  EXPECT_TRUE(ColorsEqual(d.At(1, 0), Rgb8(2, 2, 2)));
}

TEST(DibReaderRle, DeltaCodeIsRefusedAfterTheLinesBefore) {
  // The codes are a run of one 2, end of line, then 0, 2 with its two distance bytes. The bottom
  // line is complete before the refused code is met.
  const auto bytes = PaletteFile(8, 1, 1, 2, kFourGrays, {1, 2, 0, 0, 0, 2, 1, 1}).Bytes();
  MemoryStream stream = StreamOf(bytes);
  BmpReader reader;
  reader.SetDescriptionFromFile(true);
  RasterImage image;
  try {
    reader.ReadImage(&stream, image);
    // Without this a read that returned normally would pass the test, because the message is
    // checked only in the handler.
    FAIL() << "no exception";
  } catch (const ImageException& e) {
    EXPECT_EQ(e.Message(), "RLE code #2 is not supported");
  }
  ASSERT_EQ(image.Height(), 2);
  // The exception does not undo earlier work: the bottom line already decoded remains in the
  // image.
  EXPECT_TRUE(ColorsEqual(image.GetColor(0, 1), Rgb8(2, 2, 2)));
}

TEST(DibReaderTruncation, MissingPixelBytesReadAsZero) {
  // Only the bottom line and one byte of the top line are there.
  const std::vector<uint8_t> full = Rgb24File(1, 2, Lines({{1, 2, 3}, {4, 5, 6}})).Bytes();
  // Each line is three bytes plus one of padding. Removing the last three bytes leaves only the 4
  // of the top line, which is its blue, hence the expected colour (0, 0, 4).
  const std::vector<uint8_t> cut(full.begin(), full.end() - 3);
  const DecodedImage d = DecodeExactly(cut);
  EXPECT_TRUE(ColorsEqual(d.At(0, 1), Rgb8(3, 2, 1)));
  EXPECT_TRUE(ColorsEqual(d.At(0, 0), Rgb8(0, 0, 4)));
}

// Three lines of two pixels: the bottom one is 2, 3; the middle one gets
// its first pixel, 1, before the data ends. The rest reads as zero, as in a
// file without compression: nothing repeats the lines before.
TEST(DibReaderTruncation, RleLinesPastTheEndOfTheDataReadAsZero) {
  // Both lists hold the same picture. In the 4-bit one, a run of one pixel takes its value from
  // the high nibble, so 1, 0x20 is one pixel of index 2. Neither list has an end-of-bitmap code;
  // the data just stops.
  const std::pair<uint16_t, std::vector<uint8_t>> files[] = {{8, {1, 2, 1, 3, 0, 0, 1, 1}},
                                                             {4, {1, 0x20, 1, 0x30, 0, 0, 1, 0x10}}};
  for (const auto& [bitCount, codes] : files) {
    SCOPED_TRACE(::testing::Message() << "RLE" << bitCount);
    const uint32_t compression = bitCount == 8 ? 1 : 2;
    const DecodedImage d = DecodeExactly(PaletteFile(bitCount, compression, 2, 3, kFourGrays, codes).Bytes());
    // Indexed by y and then x, top line first. The middle line's second pixel is 0 and not 3,
    // which is what repeating the line below would give.
    const uint8_t expected[3][2] = {{0, 0}, {1, 0}, {2, 3}};
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 2; ++x) {
        const uint8_t v = expected[y][x];
        EXPECT_TRUE(ColorsEqual(d.At(x, y), Rgb8(v, v, v))) << x << "," << y << ": " << ColorText(d.At(x, y));
      }
  }
}

// Lines wider than the pieces the reader decodes at a time (65,536 pixels):
// every pixel, on either side of a piece's edge, gets the colour of its own
// stored bits, and the mask key of the first pixel marks pixels in every piece.
struct WideCase {
  const char* name;
  // Has exactly two lines, which the test relies on when it turns a stored row into y.
  BmpFixture file;
  std::function<Rgba16(uint32_t x, uint32_t row)> colour;  // row 0 is the first stored line
};

// Odd, so that 16-bit lines end in two bytes of padding; long enough past
// the first piece for the first pixel's colour to come back there.
constexpr uint32_t kWideWidth = 65536 + 301;

// Since 7 and 251 have no common factor, the values along a line repeat every 251 pixels and not
// sooner. Row 0 is 0 at x = 0, 251 and so on up to 65,762, which lies past the first 65,536
// pixels. The row term makes the two lines differ, so swapped lines would show.
uint8_t WideByte(uint32_t x, uint32_t row) { return static_cast<uint8_t>((x * 7 + row * 3) % 251); }

// Fills the stored lines of all formats in one pass from WideByte and gives each case a function
// that recomputes the colour from the same formula, so the expected values do not depend on the
// reader. A change to how bytes are built here needs the same change in the matching function.
std::vector<WideCase> WideCases() {
  std::vector<WideCase> cases;
  std::vector<std::vector<uint8_t>> lines4(2), lines24(2), lines32(2), lines16(2);
  for (uint32_t row = 0; row < 2; ++row)
    for (uint32_t x = 0; x < kWideWidth; ++x) {
      // An even x opens a new byte and takes its high nibble; the odd x after it is added to the
      // low nibble of the same byte.
      if (x % 2 == 0) lines4[row].push_back(0);
      lines4[row].back() |= static_cast<uint8_t>((WideByte(x, row) % 16) << (x % 2 == 0 ? 4 : 0));
      // WideByte is at most 250, so adding up to 3 stays within a byte and the channels of a pixel
      // differ from one another; swapped channels would show.
      for (int c = 0; c < 3; ++c) lines24[row].push_back(static_cast<uint8_t>(WideByte(x, row) + c));
      // The fourth byte is the alpha and is at least 3, so this file does not fall under the rule
      // that reads all-zero alpha as opaque.
      for (int c = 0; c < 4; ++c) lines32[row].push_back(static_cast<uint8_t>(WideByte(x, row) + c));
      // At most 250 * 131 = 32,750, which fits in 16 bits. A WideByte of 100 gives 13,100 =
      // 0x332C, stored as 0x2C and then 0x33.
      const auto value = static_cast<uint16_t>(WideByte(x, row) * 131);
      lines16[row].push_back(static_cast<uint8_t>(value));
      lines16[row].push_back(static_cast<uint8_t>(value >> 8));
    }
  std::vector<uint32_t> palette(16);
  // Channels are 15i, 13i and 11i. The largest, 15 * 15 = 225, fits a byte, so nothing carries
  // into the next channel and all sixteen colours are distinct.
  for (uint32_t i = 0; i < 16; ++i) palette[i] = i * 0x0F0D0B;
  BmpFixture four = PaletteFile(4, 0, kWideWidth, 2, palette, Lines(lines4));
  // The palette is captured by copy because the function is called after this vector is gone.
  cases.push_back({"FourBit", four, [palette](uint32_t x, uint32_t row) {
                     const uint32_t rgb = palette[WideByte(x, row) % 16];
                     return Rgb8(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
                   }});
  cases.push_back({"Bgr24", Rgb24File(kWideWidth, 2, Lines(lines24)), [](uint32_t x, uint32_t row) {
                     const uint8_t b = WideByte(x, row);
                     return Rgb8(static_cast<uint8_t>(b + 2), static_cast<uint8_t>(b + 1), b);
                   }});
  BmpFixture bgra = Rgb24File(kWideWidth, 2, Lines(lines32));
  bgra.bitCount = 32;
  cases.push_back({"Bgra32", bgra, [](uint32_t x, uint32_t row) {
                     const uint8_t b = WideByte(x, row);
                     return Rgb8(static_cast<uint8_t>(b + 2), static_cast<uint8_t>(b + 1), b, static_cast<uint8_t>(b + 3));
                   }});
  // Red is the low byte of the next pixel: a pixel's four-byte load reaches
  // into the next piece, and past the last pixel into the line's padding.
  BmpFixture fields = Rgb24File(kWideWidth, 2, Lines(lines16));
  fields.bitCount = 16;
  fields.compression = 3;
  // The masks are in the order red, green, blue. The red one covers bits 16 to 23, above the 16
  // bits that belong to the pixel itself.
  fields.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
  cases.push_back({"BitfieldsReachingTheNextPixel", fields, [](uint32_t x, uint32_t row) {
                     const auto own = static_cast<uint16_t>(WideByte(x, row) * 131);
                     // Pixel 0 of row 0 has an own value of 0, and its neighbour's is 7 * 131 =
                     // 917 = 0x0395, so its colour is red 0x95 with no green or blue. The last
                     // pixel has no neighbour and takes a zero padding byte.
                     const auto next = x + 1 < kWideWidth ? static_cast<uint8_t>(WideByte(x + 1, row) * 131) : uint8_t{0};
                     return Rgb8(next, static_cast<uint8_t>(own >> 8), static_cast<uint8_t>(own));
                   }});
  return cases;
}

TEST(DibReaderWideLines, EveryPieceOfALineKeepsItsPixels) {
  for (const WideCase& c : WideCases()) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = c.file.Bytes();
    // Each file is decoded twice: here for exact colours, and below into an image with an
    // automatic mask, for the stored colours and the mask bits.
    const DecodedImage exact = DecodeExactly(bytes);
    RasterImage image;
    ReadBmp(bytes, image, ReaderMaskMode::mmAuto);
    const bool alpha = image.DataDescription().AlphaBits > 0;
    // Row 0 is the bottom line, so this is the bottom-left pixel that automatic mode uses as its
    // key.
    const Rgba16 key = c.colour(0, 0);
    int failures = 0;
    const auto check = [&](bool ok, const char* what, uint32_t x, int y) {
      // Every failure is counted but only the first three are reported, since one fault at a
      // piece's edge could otherwise produce over a hundred thousand messages.
      if (!ok && failures++ < 3) ADD_FAILURE() << what << " of pixel " << x << "," << y;
    };
    bool maskedInLastPiece = false;
    for (uint32_t row = 0; row < 2; ++row)
      for (uint32_t x = 0; x < kWideWidth; ++x) {
        // Stored row 0 is the bottom line, y = 1 in a picture of two lines.
        const int y = static_cast<int>(1 - row);
        const Rgba16 want = c.colour(x, row);
        const Rgba16 got = image.GetColor(static_cast<int>(x), y);
        check(ColorsEqual(exact.At(static_cast<int>(x), y), want), "exact colour", x, y);
        // Only the high bytes are compared, because the stored layout may widen its samples by
        // another rule than the exact decoding does. Alpha is compared only if the layout has it.
        check(got.red >> 8 == want.red >> 8 && got.green >> 8 == want.green >> 8 && got.blue >> 8 == want.blue >> 8 &&
                  (!alpha || got.alpha >> 8 == want.alpha >> 8),
              "stored colour", x, y);
        const bool masked = image.Masked(static_cast<int>(x), y);
        // For the 4-bit file the automatic mode compares indexes, not colours; the two agree here
        // because no two palette entries are the same.
        check(masked == ColorsEqual(want, key), "mask bit", x, y);
        maskedInLastPiece = maskedInLastPiece || (x >= 65536 && masked);
      }
    EXPECT_EQ(failures, 0);
    // Guards the mask check itself: if no pixel past the first piece matched the key, a mask
    // missing from that piece could go unnoticed.
    EXPECT_TRUE(maskedInLastPiece);
  }
}

TEST(DibReaderSize, EmptyImageReadsNothing) {
  RasterImage image;
  // A width of zero is not an error: no pixel bytes are supplied, and the height from the header
  // is still taken over.
  ReadBmp(Rgb24File(0, 5, {}).Bytes(), image);
  EXPECT_EQ(image.Width(), 0);
  EXPECT_EQ(image.Height(), 5);
}

struct ErrorCase {
  std::string name;
  std::vector<uint8_t> bytes;
  std::string message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// The pixel data is four zero bytes whatever size is declared, so a huge width or height costs no
// memory in the test. A 1-bit file also gets its two palette entries, so that the header is
// complete and the error comes from the field under test.
BmpFixture WithHeader(uint16_t bitCount, uint32_t compression, int32_t width = 1, int32_t height = 1) {
  BmpFixture f = Rgb24File(width, height, Lines({{0, 0, 0, 0}}));
  f.bitCount = bitCount;
  f.compression = compression;
  if (bitCount == 1) f.palette = {0, 0xFFFFFF};
  return f;
}

// An 8-bit RLE picture whose codes end it at once.
std::vector<uint8_t> EmptyRle8(int32_t width, int32_t height) {
  return PaletteFile(8, 1, width, height, kFourGrays, {0, 1}).Bytes();
}

// Takes the byte count from the file itself, so the expected text stays right if the fixture's
// size changes.
std::string HeldBeyondItsFile(int width, int height, const std::vector<uint8_t>& file) {
  return "Image too large for its file (" + std::to_string(width) + " x " + std::to_string(height) + " from " +
         std::to_string(file.size()) + " bytes)";
}

// The size must not exceed that of the bytes, as the end iterator is not checked.
std::vector<uint8_t> Prefix(const std::vector<uint8_t>& bytes, size_t size) { return {bytes.begin(), bytes.begin() + size}; }

// Several cases guard arithmetic: the magnitude of INT_MIN, 2,147,483,648, does not fit a 32-bit
// signed integer, and 100,000 x 100,000 pixels does not fit 32 bits. Compression 3 is judged
// together with the bit count: it means Huffman in a 1-bit file and bit fields in the others,
// hence two different messages.
std::vector<ErrorCase> ErrorCases() {
  const std::vector<uint8_t> rgb = WithHeader(24, 0).Bytes();
  std::vector<uint8_t> notBm = rgb;
  notBm[1] = 'X';
  BmpFixture bitfields = WithHeader(32, 3);
  bitfields.masks = {0xFF0000, 0xFF00, 0xFF};
  const std::vector<uint8_t> withMasks = bitfields.Bytes();
  const std::vector<uint8_t> withPalette = PaletteFile(8, 0, 1, 1, kFourGrays, Lines({{0}})).Bytes();
  // The cuts fall inside one part each: 13 bytes is one short of the file header, 16 leaves two
  // bytes of the header size, 30 ends within the info header, 14 + 40 + 6 leaves half of the
  // twelve mask bytes, and 14 + 40 + 10 leaves ten of the sixteen palette bytes.
  return {
      {"NotBM", notBm, "Wrong image format"},
      {"ShorterThanFileHeader", Prefix(rgb, 13), "Wrong image format"},
      {"UnknownCompression", WithHeader(24, 5).Bytes(), "Bitmap with unknown compression (5)"},
      {"Huffman", WithHeader(1, 3).Bytes(), "Bitmap with unsupported compression (Huffman)"},
      {"BitCount2", WithHeader(2, 0).Bytes(), "Wrong bitmap bit count: 2"},
      {"BitCount0", WithHeader(0, 0).Bytes(), "Wrong bitmap bit count: 0"},
      {"Rle24", WithHeader(24, 1).Bytes(), "Bitmap with wrong combination of bit count (24) and compression (RLE)"},
      {"Rle24Code4", WithHeader(24, 4).Bytes(), "Bitmap with wrong combination of bit count (24) and compression (RLE)"},
      {"Rle16", WithHeader(16, 1).Bytes(), "Bitmap with wrong combination of bit count (16) and compression (RLE)"},
      {"Rle1", WithHeader(1, 2).Bytes(), "Bitmap with wrong combination of bit count (1) and compression (RLE)"},
      {"Bitfield8", WithHeader(8, 3).Bytes(), "Bitmap with wrong combination of bit count (8) and compression (Bitfield)"},
      {"NegativeWidth", WithHeader(24, 0, -1, 1).Bytes(), "Invalid Size"},
      {"SmallestHeight", WithHeader(24, 0, 1, INT_MIN).Bytes(), "Image too large (1 x 2147483648)"},
      {"TooManyPixels", WithHeader(24, 0, 100000, 100000).Bytes(), "Image too large (100000 x 100000)"},
      // Small enough for a 1-bit store, but every pixel is still decoded.
      {"TooManyOneBitPixels", WithHeader(1, 0, 40000, 40000).Bytes(), "Image too large (40000 x 40000)"},
      {"RowTooWideToDecode", WithHeader(1, 0, 200000000, 2).Bytes(), "Image too large (200000000 x 2)"},
      // Pixels past the end of the file read as zero and RLE codes may end
      // the picture at once, but a picture past 4096 x 4096 must have a byte
      // of its file for every 1,032 of its pixels.
      {"TruncatedBeyondItsFile", WithHeader(24, 0, 4097, 4096).Bytes(),
       HeldBeyondItsFile(4097, 4096, WithHeader(24, 0, 4097, 4096).Bytes())},
      {"RleBeyondItsFile", EmptyRle8(16000, 16000), HeldBeyondItsFile(16000, 16000, EmptyRle8(16000, 16000))},
      {"CutInInfoHeader", Prefix(rgb, 30), "Bitmap header is truncated"},
      {"CutInHeaderSize", Prefix(rgb, 16), "Bitmap header is truncated"},
      {"CutInMasks", Prefix(withMasks, 14 + 40 + 6), "Bitmap header is truncated"},
      {"CutInPalette", Prefix(withPalette, 14 + 40 + 10), "Bitmap header is truncated"},
  };
}

class DibReaderError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(DibReaderError, RaisesItsMessageBeforeTouchingTheImage) {
  const ErrorCase& c = GetParam();
  MemoryStream stream = StreamOf(c.bytes);
  BmpReader reader;
  reader.SetMaskMode(ReaderMaskMode::mmAuto);
  // With this and the mask mode set, a successful read would give the image a layout and a mask,
  // so the checks after the handler can tell whether the reader got as far as changing it.
  reader.SetDescriptionFromFile(true);
  RasterImage image;
  try {
    reader.ReadImage(&stream, image);
    FAIL() << "no exception";
  } catch (const ImageException& e) {
    EXPECT_EQ(e.Message(), c.message);
  }
  // A newly made image has no format and no data; both must still hold after the exception.
  EXPECT_EQ(image.DataDescription().Format, RawImageFormat::fmtNone);
  EXPECT_EQ(image.Raw().Data, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Header, DibReaderError, ::testing::ValuesIn(ErrorCases()),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

TEST(DibReader, RefusesImagesOtherThanTheRasterStore) {
  const auto bytes = WhiteCornerFile();
  MemoryStream stream = StreamOf(bytes);
  BmpReader reader;
  MemoryImage image;
  // The file is one that other tests read successfully, so the type of the image is the only
  // reason left to refuse it.
  EXPECT_THROW(reader.ReadImage(&stream, image), EInvalidCast);
}

TEST(DibReader, ReadsABitmapWithoutFileHeader) {
  const auto bytes = WhiteCornerFile();
  MemoryStream stream;
  // Drops the 14-byte file header, so the stream begins with the info header, where DibReader
  // starts.
  stream.Assign(bytes.data() + 14, bytes.size() - 14);
  DibReader reader;
  RasterImage image;
  image.SetDescription(Rgba64Description());
  reader.ReadImage(&stream, image);
  // The last pixel of the top line, and so the last one stored: a wrong start would shift it.
  EXPECT_TRUE(ColorsEqual(image.GetColor(2, 0), Rgb8(0, 0, 255)));
}

// Keeps copies of the callback's arguments, so that the sequence can be checked once the read is
// over.
struct ProgressEvent {
  ProgressPhase phase;
  int percent;
  Rect rect;
  std::string message;
};

TEST(DibReaderProgress, ReportsEveryLine) {
  // Two pixels take six bytes, padded to eight, and four such lines make the 32 bytes.
  const auto bytes = Rgb24File(2, 4, std::vector<uint8_t>(32, 0)).Bytes();
  MemoryStream stream = StreamOf(bytes);
  BmpReader reader;
  reader.SetDescriptionFromFile(true);
  std::vector<ProgressEvent> events;
  reader.OnProgress = [&](const void* sender, ProgressPhase phase, uint8_t percent, bool, const Rect& rect,
                          const std::string& message, bool&) {
    EXPECT_EQ(sender, &reader);
    events.push_back({phase, percent, rect, message});
  };
  RasterImage image;
  reader.ReadImage(&stream, image);
  // One start, four lines and one end. This has to be an assertion that stops the test, as the
  // code below indexes the events.
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].phase, ProgressPhase::phaseStarting);
  const int percents[] = {25, 50, 75, 100};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(events[1 + i].phase, ProgressPhase::phaseRunning);
    EXPECT_EQ(events[1 + i].percent, percents[i]);
    // The rectangle's edges are inclusive: right is 1 for a width of 2. Its bottom counts lines in
    // the order they are read, from 0, and not by their y, which runs the other way in this file.
    EXPECT_EQ(events[1 + i].rect.right, 1);
    EXPECT_EQ(events[1 + i].rect.bottom, i);
    EXPECT_EQ(events[1 + i].message, "reading BMP pixels");
  }
  EXPECT_EQ(events[5].phase, ProgressPhase::phaseEnding);
  EXPECT_EQ(events[5].percent, 100);
}

TEST(DibReaderProgress, ClearingContinueStopsAfterTheLineWithoutError) {
  const auto bytes = Rgb24File(1, 3, Lines({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}})).Bytes();
  MemoryStream stream = StreamOf(bytes);
  BmpReader reader;
  reader.SetDescriptionFromFile(true);
  int running = 0;
  bool ended = false;
  reader.OnProgress = [&](const void*, ProgressPhase phase, uint8_t, bool, const Rect&, const std::string&,
                          bool& continueFlag) {
    // The count goes up only in the running phase, and the flag is cleared on the first line
    // alone. A reader that ignored it would bring the count to 3.
    if (phase == ProgressPhase::phaseRunning && ++running == 1) continueFlag = false;
    if (phase == ProgressPhase::phaseEnding) ended = true;
  };
  RasterImage image;
  reader.ReadImage(&stream, image);
  EXPECT_EQ(running, 1);
  // The ending event is still sent after an early stop, so a listener can close what it opened at
  // the start.
  EXPECT_TRUE(ended);
  EXPECT_TRUE(ColorsEqual(image.GetColor(0, 2), Rgb8(1, 1, 1)));
  // The second stored line was not decoded, so its pixel is black and not the (2, 2, 2) in the
  // file.
  EXPECT_TRUE(ColorsEqual(image.GetColor(0, 1), ColorBlack));
}

}  // namespace
}  // namespace talvik::testing
