// The writer's headers, colour tables and lines, its colour-table building
// for images without a palette, progress, and write-then-read round trips at
// every depth.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "bmp_test_support.h"
#include "codecs/bmp/bmp_writer.h"
#include "imaging/exception.h"
#include "imaging/memory_image.h"
#include "imaging/memory_stream.h"
#include "tests/support/fast_paths_off.h"

namespace talvik::testing {
namespace {

// Puts the low byte first, so the bytes 42 4D give 0x4D42. Neither this nor U32 checks bounds: the
// whole field must lie inside the file.
uint32_t U16(const std::vector<uint8_t>& b, size_t offset) { return b[offset] | (b[offset + 1] << 8); }
uint32_t U32(const std::vector<uint8_t>& b, size_t offset) { return U16(b, offset) | (U16(b, offset + 2) << 16); }

// The platform's save: depth from the store's layout.
std::vector<uint8_t> SaveLikeThePlatform(RasterImage& store) {
  RasterBmpWriter writer;
  MemoryStream stream;
  // Initialize has to come before WriteImage, because it sets the writer's colour depth from the
  // store's layout.
  writer.Initialize(store);
  writer.WriteImage(&stream, &store);
  writer.Finalize(store);
  return stream.Bytes();
}

// An empty result means that the write succeeded, and some tests rely on that. The written bytes
// are dropped, so a test that looks at the stream after a failure needs a writer and stream of its
// own.
std::string WriteError(AbstractImage& image, uint8_t depth, bool rle = false) {
  try {
    WriteBmp(image, depth, rle);
  } catch (const ImageException& e) {
    return e.Message();
  }
  return "";
}

// Sizes the store first and then sets each pixel, row by row from the top. The store keeps only
// what its layout can hold, so tests compare with image.GetColor rather than with the colour
// function. The result is the caller's own image, not a copy.
RasterImage& Filled(RasterImage& image, const RawImageDescription& layout, int width, int height,
                    const std::function<Rgba16(int, int)>& color) {
  // WithSize replaces the size in the layout, so callers may pass a layout made for any size, such
  // as 1 x 1 or 0 x 0.
  image.SetDescription(WithSize(layout, static_cast<uint32_t>(width), static_cast<uint32_t>(height)));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.SetColor(x, y, color(x, y));
  return image;
}

// A little-endian field of the written file: its offset, width in bytes and value.
struct Field {
  size_t offset;
  // 2 is read through U16; any other value is read as four bytes.
  int bytes;
  uint32_t value;
};

// Bytes the written file holds from an offset on.
struct BytesAt {
  size_t offset;
  std::vector<uint8_t> bytes;
};

struct HeaderCase {
  const char* name;
  RawImageDescription layout;
  int width;
  int height;
  // A plain function pointer, so the lambdas in the table can't capture anything.
  Rgba16 (*color)(int x, int y);
  uint8_t depth;     // 0: the platform's save, depth from the store's layout
  size_t fileSize;   // 0: not checked
  std::vector<Field> fields;
  std::vector<BytesAt> bytes;
};

// gtest finds this by argument-dependent lookup and prints the name instead of the struct's raw
// bytes.
void PrintTo(const HeaderCase& c, std::ostream* out) { *out << c.name; }

// The sizes follow from 54 header bytes and lines padded to four bytes. Two 24-bit pixels take 6
// bytes, padded to 8, so two lines make 16 and the file 70. At 16 bits three 4-byte masks come
// after the header, which moves the pixels to offset 66; one 2-byte pixel padded to 4 again gives
// 70. At 15 bits there are no masks, the pixels stay at 54, and full red is 0x7C00, the top five
// of fifteen bits.
std::vector<HeaderCase> HeaderCases() {
  return {
      {"TwoByTwoAt24Bits", Desc24BGR, 2, 2,
       [](int x, int y) { return Rgb8(static_cast<uint8_t>(y), 0, static_cast<uint8_t>(x)); }, 0, 70,
       {{0, 2, 0x4D42}, {2, 4, 70}, {6, 4, 0}, {10, 4, 54}, {14, 4, 40}, {18, 4, 2}, {22, 4, 2}, {26, 2, 1},
        {28, 2, 24}, {30, 4, 0}, {34, 4, 16}, {38, 4, 100}, {42, 4, 100}, {46, 4, 0}, {50, 4, 0}},
       // The first line is image row 1, padded with two zeros.
       {{54, {0, 0, 1, 1, 0, 1, 0, 0}}}},
      // The last pixel is transparent red: its alpha byte is written as 0.
      {"ThirtyTwoBitsKeepAlphaWithoutPadding", Desc32BGRA, 4, 1,
       [](int x, int) { return x < 3 ? MakeColor(0x12FF, 0x5600, 0x9A34, 0xFF00) : MakeColor(0xFFFF, 0, 0, 0); }, 0,
       54 + 16, {{28, 2, 32}},
       {{54, {0x9A, 0x56, 0x12, 0xFF, 0x9A, 0x56, 0x12, 0xFF, 0x9A, 0x56, 0x12, 0xFF, 0, 0, 0xFF, 0}}}},
      {"SixteenBitsWriteMasksAndFiveSixFive", Desc24BGR, 1, 1, [](int, int) { return MakeColor(0, 0xFFFF, 0); }, 16,
       66 + 4,
       {{10, 4, 66}, {28, 2, 16}, {30, 4, 3}, {54, 4, 0xF800}, {58, 4, 0x07E0}, {62, 4, 0x001F}, {66, 2, 0x07E0}},
       {}},
      {"FifteenBitsAreStoredAsSixteenWithoutMasks", Desc24BGR, 1, 1, [](int, int) { return MakeColor(0xFFFF, 0, 0); },
       15, 0, {{28, 2, 16}, {30, 4, 0}, {10, 4, 54}, {54, 2, 0x7C00}}, {}},
      {"WidthOneAt24BitsPadsEachLineWithOneZero", Desc24BGR, 1, 2, [](int, int) { return ColorWhite; }, 24, 54 + 8,
       {{34, 4, 8}}, {{54, {255, 255, 255, 0, 255, 255, 255, 0}}}},
  };
}

class BmpWriterHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(BmpWriterHeader, WritesItsFieldsAndLines) {
  const HeaderCase& c = GetParam();
  RasterImage image;
  Filled(image, c.layout, c.width, c.height, c.color);
  const auto b = c.depth == 0 ? SaveLikeThePlatform(image) : WriteBmp(image, c.depth);
  if (c.fileSize != 0) {
    // Ends the test on a wrong size before the fields below are read by unchecked indexing.
    ASSERT_EQ(b.size(), c.fileSize);
  }
  for (const Field& f : c.fields)
    EXPECT_EQ(f.bytes == 2 ? U16(b, f.offset) : U32(b, f.offset), f.value) << "field at " << f.offset;
  for (const BytesAt& at : c.bytes) {
    // Fatal as well, since the iterators built next would otherwise run past the end of the file.
    ASSERT_LE(at.offset + at.bytes.size(), b.size());
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + static_cast<std::ptrdiff_t>(at.offset),
                                   b.begin() + static_cast<std::ptrdiff_t>(at.offset + at.bytes.size())),
              at.bytes)
        << "bytes from " << at.offset;
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpWriterHeader, ::testing::ValuesIn(HeaderCases()),
                         [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

TEST(BmpWriterSettings, ColorDepthAcceptsOnlyBmpDepths) {
  BmpWriter writer;
  EXPECT_EQ(writer.ColorDepth(), 24);
  for (uint8_t depth : {1, 4, 8, 15, 16, 24, 32}) {
    writer.SetColorDepth(depth);
    EXPECT_EQ(writer.ColorDepth(), depth);
  }
  // The loop above ends with 32, so after each refused depth the writer must still report 32: a
  // failed call leaves the setting alone.
  for (uint8_t depth : {0, 2, 12, 48, 64}) {
    try {
      writer.SetColorDepth(depth);
      ADD_FAILURE() << "depth " << int{depth} << " accepted";
    } catch (const ImageException& e) {
      EXPECT_EQ(e.Message(), "Invalid color depth");
    }
    EXPECT_EQ(writer.ColorDepth(), 32);
  }
}

TEST(BmpWriterSettings, InitializeTakesTheStoreDepth) {
  RasterBmpWriter writer;
  RasterImage store;
  store.SetDescription(ReaderDescriptionForDepth(4, 4, 16));
  writer.Initialize(store);
  EXPECT_EQ(writer.ColorDepth(), 16);
  RasterImage empty;
  // A store without a description has no depth to take. The call throws, and the 16 from the
  // earlier Initialize stays.
  EXPECT_THROW(writer.Initialize(empty), ImageException);
  EXPECT_EQ(writer.ColorDepth(), 16);
}

// A 1-bit picture in the gray layout the reader gives 1-bit files.
RasterImage& Checker(RasterImage& image, int width, int height) {
  // White falls on every third diagonal: in row 0 at x = 0, 3, 6, 9, in row 1 at x = 2, 5, 8.
  // Neighbouring rows differ, so swapped lines show up, and a width of 11 leaves the second byte
  // of a line partly used.
  return Filled(image, ReaderDescriptionForDepth(1, 1, 1), width, height,
                [](int x, int y) { return (x + y) % 3 == 0 ? ColorWhite : ColorBlack; });
}

TEST(BmpWriterSettings, RefusesRowsTooWideToFetch) {
  // 25 MB in a 1-bit store, but 1.6 GB as a row of colours.
  RasterImage image;
  image.SetDescription(ReaderDescriptionForDepth(200000000, 1, 1));
  EXPECT_EQ(WriteError(image, 1), "Image too large (200000000 x 1)");
}

TEST(BmpWriterPalette, OneBitStoreSavesWithItsOwnDepth) {
  RasterImage image;
  Checker(image, 11, 3);
  const auto bytes = SaveLikeThePlatform(image);
  EXPECT_EQ(U16(bytes, 28), 1u);
  EXPECT_EQ(U32(bytes, 46), 2u);
  RasterImage back;
  // The file picks the layout here, so this also covers reading a 1-bit file into a store of its
  // own kind.
  ReadBmp(bytes, back);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 11; ++x) EXPECT_TRUE(ColorsEqual(back.GetColor(x, y), image.GetColor(x, y))) << x << "," << y;
}

TEST(BmpWriterPalette, EightBitGrayStoreSavesWithItsOwnDepth) {
  RawImageDescription gray;
  gray.Format = RawImageFormat::fmtGray;
  gray.Depth = 8;
  gray.BitsPerPixel = 8;
  gray.LineEnd = RawImageLineEnd::endDWord;
  // The gray layout describes its single channel through the red fields.
  gray.RedBits = 8;
  RasterImage image;
  Filled(image, gray, 16, 16, [](int x, int y) {
    // Pixel (x, y) gets gray level y * 16 + x, so each of the 256 levels occurs once and the table
    // is full. Multiplying by 257 repeats the byte, 1 becoming 0x0101, and the largest level, 255
    // * 257 = 65535, still fits 16 bits.
    const auto v = static_cast<uint16_t>((y * 16 + x) * 257);
    return MakeColor(v, v, v);
  });
  const auto bytes = SaveLikeThePlatform(image);
  EXPECT_EQ(U16(bytes, 28), 8u);
  EXPECT_EQ(U32(bytes, 46), 256u);
  const DecodedImage back = DecodeExactly(bytes);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(back.At(x, y).red, (y * 16 + x) * 257);
}

TEST(BmpWriterPalette, TableFollowsPaletteBuildOrder) {
  RasterImage image;
  Filled(image, Desc24BGR, 5, 4, [](int x, int y) {
    // The remainder takes all nine values within the first two rows (0, 7, 5, 3, 1, then 3, 1, 8,
    // 6, 4), which gives the nine colours asserted below in an order that isn't sorted.
    const uint8_t v = static_cast<uint8_t>(((x * 7 + y * 3) % 9) * 20);
    return Rgb8(v, static_cast<uint8_t>(255 - v), static_cast<uint8_t>(v / 2));
  });
  Palette expected;
  expected.Build(image);
  ASSERT_EQ(expected.Count(), 9);
  const auto b = WriteBmp(image, 8);
  EXPECT_EQ(U32(b, 46), 9u);
  // The pixel data starts after the table, at four bytes an entry: 54 + 36 = 90.
  EXPECT_EQ(U32(b, 10), 54u + 4u * 9u);
  for (int i = 0; i < expected.Count(); ++i) {
    const Rgba16 c = expected.GetColor(i);
    // An entry is stored as blue, green, red and a zero byte, which reads as 0x00RRGGBB. For v =
    // 20 the colour is red 0x14, green 0xEB, blue 0x0A, so the entry is 0x14EB0A. Green's high
    // byte is already in place and only needs masking.
    EXPECT_EQ(U32(b, 54 + 4 * i), static_cast<uint32_t>((c.blue >> 8) | (c.green & 0xFF00) | ((c.red >> 8) << 16)))
        << "entry " << i;
  }
}

TEST(BmpWriterPalette, TooManyColorsForTheDepthWriteNothing) {
  RasterImage image;
  // Seventeen different reds are one more than a 4-bit table holds, while 8 bits have room for
  // them.
  Filled(image, Desc24BGR, 17, 1, [](int x, int) { return Rgb8(static_cast<uint8_t>(x), 0, 0); });
  EXPECT_EQ(WriteError(image, 4), "Image palette is too big or absent");
  EXPECT_EQ(WriteError(image, 1), "Image palette is too big or absent");
  EXPECT_EQ(WriteError(image, 8), "");

  BmpWriter writer;
  writer.SetColorDepth(4);
  MemoryStream stream;
  // Old content makes the size check below tell more: a size of 0 means that no header was written
  // and that the earlier bytes are gone too.
  stream.Assign("old", 3);
  EXPECT_THROW(writer.WriteImage(&stream, &image), ImageException);
  EXPECT_EQ(stream.Size(), 0);
}

TEST(BmpWriterPalette, PaletteImageWritesItsPaletteAndIndexes) {
  MemoryImage image(3, 1);
  image.SetPaletteMode(true);
  image.GetPalette()->Add(Rgb8(1, 2, 3));
  image.GetPalette()->Add(Rgb8(4, 5, 6));
  image.GetPalette()->Add(Rgb8(7, 8, 9));
  // The indexes 2, 0, 1 differ from the order of the palette, so a writer that rebuilt the table
  // in pixel order would give other bytes. Two pixels share a byte with the left one in the high
  // half: 2 and 0 make 0x20, then 1 and an unused half make 0x10. With three entries the pixels
  // start at 54 + 12.
  image.SetIndex(0, 0, 2);
  image.SetIndex(1, 0, 0);
  image.SetIndex(2, 0, 1);
  const auto b = WriteBmp(image, 4);
  EXPECT_EQ(U32(b, 46), 3u);
  EXPECT_EQ(U32(b, 54), 0x010203u);
  EXPECT_EQ(U32(b, 62), 0x070809u);
  EXPECT_EQ(b[54 + 12], 0x20);
  EXPECT_EQ(b[54 + 13], 0x10);
  // Three entries exceed the two that a 1-bit table holds, whichever indexes the pixels use.
  EXPECT_EQ(WriteError(image, 1), "Image palette is too big or absent");
}

TEST(BmpWriterPalette, IndexesPastTheWrittenTableAreRefused) {
  // The store finds indexes by searching its palette and appends the colours
  // it lacks: the second pixel would point past the one-entry table.
  RasterImage image;
  Filled(image, Desc24BGR, 2, 1, [](int x, int) { return x == 0 ? ColorWhite : ColorBlack; });
  // Switched on after the fill, so the pixels already hold both colours when the palette gets its
  // single entry.
  image.SetPaletteMode(true);
  image.GetPalette()->Add(ColorWhite);
  EXPECT_EQ(WriteError(image, 4), "Image palette is too big or absent");
}

// Colours whose channels repeat their high byte, so that a 32-bit store
// keeps them exactly.
Rgba16 StoreExactColor(int x, int y, int colors) {
  // Pixel (2, 1) gives 6 + 5 = 11, hence red 187, green 156, blue 55 and alpha 222. Keep colors at
  // 16 or below: 15 * 17 = 255 is the last red that fits a byte, and 16 would wrap.
  const int v = (x * 3 + y * 5) % colors;
  return Rgb8(static_cast<uint8_t>(v * 17), static_cast<uint8_t>(255 - v * 9), static_cast<uint8_t>(v * 5),
              static_cast<uint8_t>(255 - v * 3));
}

TEST(BmpWriterRowPath, StoreRowsWriteTheBytesOfPerPixelReads) {
  // Byte layouts pack their rows straight from the store's bytes; switched
  // off, the same rows are fetched pixel by pixel.
  for (const RawImageDescription& layout : {Desc24BGR, Desc32BGRA})
    for (uint8_t depth : {1, 4, 8, 15, 16, 24, 32}) {
      // A 1-bit table holds two colours. Sixteen fit every other depth in the list, including 4
      // bits, so no write is refused for its palette.
      const int colors = depth == 1 ? 2 : 16;
      RasterImage store;
      // With 21 pixels a line doesn't fill its last byte at 1 and 4 bits, and it needs padding at
      // 24 bits (63 bytes become 64).
      Filled(store, layout, 21, 5, [&](int x, int y) { return StoreExactColor(x, y, colors); });
      EXPECT_EQ(WriteBmp(store, depth), WithFastPathsOff([&] { return WriteBmp(store, depth); }))
          << int{layout.BitsPerPixel} << "-bit store, " << int{depth} << " bits";
    }
}

TEST(BmpWriterRowPath, BuiltTableWritesTheBytesOfThePaletteModePath) {
  // The same picture once as colours and once in palette mode with the
  // palette Palette::Build makes, written through GetIndex pixel by pixel.
  RasterImage store;
  Filled(store, Desc32BGRA, 19, 6, [](int x, int y) { return StoreExactColor(x, y, 16); });
  MemoryImage indexed(19, 6);
  indexed.SetPaletteMode(true);
  // Building from the same store gives both images the same entries in the same order, without
  // which the index bytes could differ even for equal pictures.
  indexed.GetPalette()->Build(store);
  // IndexOf finds each colour, since the palette was built from these very pixels.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 19; ++x) indexed.SetIndex(x, y, indexed.GetPalette()->IndexOf(store.GetColor(x, y)));
  for (uint8_t depth : {4, 8}) {
    EXPECT_EQ(WriteBmp(store, depth), WriteBmp(indexed, depth)) << int{depth} << " bits";
    EXPECT_EQ(WriteBmp(store, depth, true), WriteBmp(indexed, depth, true)) << int{depth} << " bits, RLE";
  }
}

TEST(BmpWriterRle, RefusedForDepthsOtherThanFourAndEight) {
  RasterImage image;
  Filled(image, Desc24BGR, 1, 1, [](int, int) { return ColorWhite; });
  EXPECT_EQ(WriteError(image, 24, true), "Can't use RLE compression with 24 bits per pixel");
  // The message names the bit count that goes into the file, and 15-bit pictures are stored with
  // 16.
  EXPECT_EQ(WriteError(image, 15, true), "Can't use RLE compression with 16 bits per pixel");
  EXPECT_EQ(WriteError(image, 1, true), "Can't use RLE compression with 1 bits per pixel");
}

// Rows that mix long runs, short runs, literals of every small length and
// lines longer than one code can cover.
Rgba16 RunsAndLiterals(int x, int y, int colors) {
  // Segments are y + 3 pixels wide, 3 in row 0 and 8 in row 5, and cycle through a constant,
  // changing values, pairs and another constant. In row 0 with 16 colours, x = 0 to 2 give 1, x =
  // 3 to 5 give 5, 12, 3, x = 6 to 8 give 3, 3, 4, and x = 9 to 11 give 5.
  const int segment = (x / (y + 3)) % 4;
  const int v = segment == 0 ? 1 : segment == 1 ? (x * 7 + y) % colors : segment == 2 ? x / 2 % colors : 5;
  // Green holds v itself, so colours stay distinct although v * 13 wraps from v = 20 on. That
  // works up to 256 colours.
  return Rgb8(static_cast<uint8_t>(v * 13), static_cast<uint8_t>(v), 0);
}

class BmpWriterRleRoundTrip : public ::testing::TestWithParam<uint8_t> {};

TEST_P(BmpWriterRleRoundTrip, ReadsBackEveryPixel) {
  const uint8_t depth = GetParam();
  // Must stay within the table of the depth, 16 or 256 entries, or the write is refused.
  const int colors = depth == 4 ? 16 : 200;
  // The small widths reach odd and even literal lengths at the end of a line; 300 and 600 exceed
  // the 255 pixels that one count byte can express.
  for (int width : {1, 2, 3, 4, 7, 300, 600}) {
    RasterImage image;
    Filled(image, Desc24BGR, width, 6, [&](int x, int y) { return RunsAndLiterals(x, y, colors); });
    const auto b = WriteBmp(image, depth, true);
    EXPECT_EQ(U32(b, 30), depth == 8 ? 1u : 2u);
    // Compressed lines have no fixed length, so the size fields are checked against the bytes
    // actually written, and the last two bytes must be the end-of-bitmap code 0, 1.
    EXPECT_EQ(U32(b, 34), b.size() - U32(b, 10));
    EXPECT_EQ(U32(b, 2), b.size());
    EXPECT_EQ(std::vector<uint8_t>(b.end() - 2, b.end()), (std::vector<uint8_t>{0, 1}));
    const DecodedImage back = DecodeExactly(b);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < width; ++x)
        ASSERT_TRUE(ColorsEqual(back.At(x, y), image.GetColor(x, y))) << "width " << width << " at " << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpWriterRleRoundTrip, ::testing::Values(4, 8));

struct RoundTripCase {
  uint8_t depth;
  RawImageDescription layout;
  // 91 is the pixel count of the 13 x 7 picture and stays below the 256 entries of an 8-bit table.
  int colors;  // distinct colours the picture may hold
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << int{c.depth} << " bits"; }

// The bits of a channel that a depth keeps.
int KeptBits(uint8_t depth, int channel) {
  if (depth == 15) return 5;
  // Channel 1 is green, which has the extra bit. The final 8 also covers depths 1, 4 and 8, where
  // the table entries store eight bits per channel.
  if (depth == 16) return channel == 1 ? 6 : 5;
  return 8;
}

class BmpWriterRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(BmpWriterRoundTrip, ReadsBackWhatTheDepthKeeps) {
  const RoundTripCase& c = GetParam();
  RasterImage image;
  Filled(image, c.layout, 13, 7, [&](int x, int y) {
    // The products below outgrow 16 bits and the casts wrap them on purpose-free arithmetic: red
    // is 0x7777 for v = 1 and 0x6665 for v = 3. Equal v still gives equal colours, so c.colors
    // bounds their number. Alpha doesn't wrap; its high byte is 0xFF - v, down to 0xA5 at v = 90.
    const int v = (x * 5 + y * 11) % c.colors;
    return MakeColor(static_cast<uint16_t>(v * 0x1111 * 7), static_cast<uint16_t>(0xFFFF - v * 0x0F0F),
                     static_cast<uint16_t>(v * 0x3C3C), static_cast<uint16_t>(0xFFFF - v * 0x0101));
  });
  const auto bytes = WriteBmp(image, c.depth);
  const DecodedImage back = DecodeExactly(bytes);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x) {
      const Rgba16 in = image.GetColor(x, y);
      const Rgba16 out = back.At(x, y);
      const uint16_t inChannels[] = {in.red, in.green, in.blue};
      const uint16_t outChannels[] = {out.red, out.green, out.blue};
      for (int ch = 0; ch < 3; ++ch) {
        // Drops the bits that the depth loses. At 5 bits the shift is 11: 0x7777 is kept as 14 and
        // reads back as 0x739C, and both shifted by 11 give 14.
        const int shift = 16 - KeptBits(c.depth, ch);
        EXPECT_EQ(outChannels[ch] >> shift, inChannels[ch] >> shift) << "channel " << ch << " at " << x << "," << y;
      }
      // Only 32-bit files carry alpha; from the other depths each pixel must come back opaque.
      EXPECT_EQ(out.alpha >> 8, c.depth == 32 ? in.alpha >> 8 : 0xFF);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDepth, BmpWriterRoundTrip,
                         ::testing::Values(RoundTripCase{1, ReaderDescriptionForDepth(0, 0, 1), 2},
                                           RoundTripCase{4, Desc24BGR, 16}, RoundTripCase{8, Desc24BGR, 91},
                                           RoundTripCase{15, Desc24BGR, 91}, RoundTripCase{16, Desc24BGR, 91},
                                           RoundTripCase{24, Desc24BGR, 91}, RoundTripCase{32, Desc32BGRA, 91}),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) {
                           // gtest requires unique names within a suite, so a second case with the
                           // same depth would need more than the depth in its name.
                           return "Depth" + std::to_string(info.param.depth);
                         });

TEST(BmpWriterProgress, StoppingAtTheStartWritesNothing) {
  RasterImage image;
  Filled(image, Desc24BGR, 2, 2, [](int, int) { return ColorWhite; });
  BmpWriter writer;
  writer.OnProgress = [](const void*, ProgressPhase, uint8_t, bool, const Rect&, const std::string&, bool& go) {
    // The flag is passed by reference, and clearing it asks the writer to stop. It is cleared on
    // the first report, before even the header is written.
    go = false;
  };
  MemoryStream stream;
  writer.WriteImage(&stream, &image);
  EXPECT_EQ(stream.Size(), 0);
}

TEST(BmpWriterProgress, PercentRisesToAtMostOneHundred) {
  // Includes heights that don't divide 100 and heights above it, where rounding the percentage
  // could overshoot or step back.
  for (int height : {1, 24, 25, 30, 49, 60, 100, 333}) {
    RasterImage image;
    image.SetDescription(WithSize(Desc24BGR, 1, static_cast<uint32_t>(height)));
    BmpWriter writer;
    std::vector<int> percents;
    std::vector<ProgressPhase> phases;
    writer.OnProgress = [&](const void*, ProgressPhase phase, uint8_t percent, bool, const Rect&, const std::string&,
                            bool&) {
      phases.push_back(phase);
      percents.push_back(percent);
    };
    MemoryStream stream;
    writer.WriteImage(&stream, &image);
    EXPECT_EQ(phases.front(), ProgressPhase::phaseStarting);
    EXPECT_EQ(phases.back(), ProgressPhase::phaseEnding);
    EXPECT_EQ(percents.back(), 100);
    // Starts at 1 to compare neighbours. Entry 0 needs no limit check of its own: the starting and
    // ending reports make at least two entries, and entry 0 may not exceed entry 1.
    for (size_t i = 1; i < percents.size(); ++i) {
      EXPECT_LE(percents[i], 100) << "height " << height;
      EXPECT_GE(percents[i], percents[i - 1]) << "height " << height;
    }
  }
}

TEST(BmpWriterProgress, StoppingMidwayLeavesThePartialFileWithoutError) {
  RasterImage image;
  Filled(image, Desc24BGR, 1, 100, [](int, int) { return ColorWhite; });
  BmpWriter writer;
  int running = 0;
  bool ended = false;
  writer.OnProgress = [&](const void*, ProgressPhase phase, uint8_t, bool, const Rect&, const std::string&, bool& go) {
    // Counts running reports only, so the starting report doesn't shift the count.
    if (phase == ProgressPhase::phaseRunning && ++running == 10) go = false;
    if (phase == ProgressPhase::phaseEnding) ended = true;
  };
  MemoryStream stream;
  writer.WriteImage(&stream, &image);
  // One 24-bit pixel is 3 bytes, padded to 4. Ten lines after the header show that the tenth
  // report came once its line was written, and that nothing followed it.
  EXPECT_EQ(stream.Size(), 54 + 10 * 4);
  EXPECT_FALSE(ended);
}

}  // namespace
}  // namespace talvik::testing
