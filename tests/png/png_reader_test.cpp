// The reader's chunk handling, transparency, interlacing, layouts and errors,
// on small files built byte by byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "codecs/png/png_exception.h"
#include "codecs/png/png_filters.h"
#include "codecs/png/png_reader.h"
#include "codecs/png/zlib_streams.h"
#include "imaging/raster_image.h"
#include "png_test_support.h"

namespace talvik::testing {
namespace {

// Small PNG files are assembled in memory chunk by chunk and read back; good ones are compared
// with libpng or with colours worked out by hand, bad ones by the exception they raise. The row
// builders give plain samples, FilteredRows puts the filter bytes in, Zlib compresses the result,
// and Chunk and PngFile wrap it up. Damage is done before wrapping when the CRC must stay right,
// and after it when the file's framing is the target. Colours are compared at 16 bits a channel,
// so an 8-bit sample v is expected as v * 257. Tests that look at an image after a failed read, or
// reuse a reader, hold those objects themselves.
constexpr uint8_t kGray = 0, kRgb = 2, kPalette = 3, kRgba = 6;

// Neighbours differ in both directions, so shifted or swapped pixels show: Level(2, 3) is 32 + 9 +
// 1 = 42. The 1 keeps the first pixel from being 0, the value of a row that was never filled.
uint8_t Level(uint32_t x, uint32_t y) { return static_cast<uint8_t>(x * 16 + y * 3 + 1); }

std::vector<Bytes> GrayRows(uint32_t width, uint32_t height) {
  std::vector<Bytes> rows(height, Bytes(width));
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) rows[y][x] = Level(x, y);
  return rows;
}

// The extra chunks go between IHDR and the image data.
Bytes GrayFile(uint32_t width, uint32_t height, const std::vector<Bytes>& extra = {}) {
  std::vector<Bytes> middle = extra;
  middle.push_back(Chunk("IDAT", Zlib(FilteredRows(GrayRows(width, height)))));
  return PngFile(Ihdr(width, height, 8, kGray), middle);
}

// A 2 x 1 palette file with the given PLTE and tRNS data (no tRNS when empty).
Bytes PaletteFile(const Bytes& plte, const Bytes& trns, const Bytes& indexes = {0, 1}) {
  // PLTE goes in first, because the reader rejects a tRNS chunk that precedes it.
  std::vector<Bytes> middle{Chunk("PLTE", plte)};
  if (!trns.empty()) middle.push_back(Chunk("tRNS", trns));
  middle.push_back(Chunk("IDAT", Zlib(FilteredRows({indexes}))));
  // The width is the number of indexes, so a longer list gives a wider single row.
  return PngFile(Ihdr(static_cast<uint32_t>(indexes.size()), 1, 8, kPalette), middle);
}

// Overwrites bytes without changing the length, so offset plus the new bytes must lie inside the
// file. CRCs are not made right again; a change that should pass the CRC check has to be made to
// the chunk's data before Chunk wraps it.
Bytes Replace(Bytes file, size_t offset, const Bytes& bytes) {
  std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
  return file;
}

// The length must not exceed the file's size.
Bytes Prefix(const Bytes& file, size_t length) { return Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length)); }

// IHDR takes 4 bytes of length, 4 of code, 13 of data and 4 of CRC. Offset 33 is therefore the
// length field of the next chunk, which the chunk length cases overwrite.
constexpr size_t kIhdrEnd = 8 + 25;  // signature and IHDR chunk

TEST(PngReader, SplitImageDataWithAChunkBetweenDecodesAsOneChunk) {
  const Bytes zlib = Zlib(FilteredRows(GrayRows(5, 4)));
  // Copies the bytes from a up to but not including b. The cut at 3 falls just after the two-byte
  // zlib header, so neither piece can be inflated alone.
  const auto at = [&](size_t a, size_t b) { return Bytes(zlib.begin() + static_cast<std::ptrdiff_t>(a), zlib.begin() + static_cast<std::ptrdiff_t>(b)); };
  const Bytes split = PngFile(Ihdr(5, 4, 8, kGray), {Chunk("IDAT", at(0, 3)), Chunk("tEXt", Bytes{'a', 0, 'b'}),
                                                     Chunk("IDAT", Bytes{}), Chunk("IDAT", at(3, zlib.size()))});
  LibpngImage reference;
  // The PNG standard wants IDAT chunks in a row, so libpng gets the unsplit file with the same
  // pixels as reference.
  ASSERT_DECODED_BY_LIBPNG(GrayFile(5, 4), reference);
  const auto image = ReadPng(split);
  EXPECT_TRUE(SamePixels(*image, reference));
  EXPECT_TRUE(SameColor(image->GetColor(2, 3), MakeColor(Level(2, 3) * 257, Level(2, 3) * 257, Level(2, 3) * 257)));
}

TEST(PngReader, SkipsAncillaryChunksAndPaletteOfColourImages) {
  // The lower-case first letter makes abCD ancillary, so it may be skipped although unknown. In an
  // RGB file PLTE is only a suggestion, and its 9, 9, 9 must not reach the pixel.
  const Bytes rgb = PngFile(Ihdr(1, 1, 8, kRgb), {Chunk("abCD", Bytes{1, 2}), Chunk("PLTE", Bytes{9, 9, 9}),
                                                 Chunk("IDAT", Zlib(FilteredRows({{10, 20, 30}})))});
  EXPECT_TRUE(SameColor(ReadPng(rgb)->GetColor(0, 0), MakeColor(10 * 257, 20 * 257, 30 * 257)));
}


// The reader decodes the image data as its chunks pass, once; PLTE and tRNS
// still count wherever they stand before IEND, as the file is decoded again
// with them: a key colour after the image data, and a palette file whose
// only PLTE comes after it (whose rows could not be decoded before).
TEST(PngReader, ColourChunksAfterTheImageDataCountAsThoughTheyCameFirst) {
  const Bytes idat = Chunk("IDAT", Zlib(FilteredRows({{10, 20, 30, 40, 50, 60}})));
  const auto late = ReadPng(PngFile(Ihdr(2, 1, 8, kRgb), {idat, Chunk("tRNS", {0, 10, 0, 20, 0, 30})}));
  EXPECT_EQ(late->GetColor(0, 0).alpha, AlphaTransparent);
  EXPECT_EQ(late->GetColor(1, 0).alpha, AlphaOpaque);

  const Bytes indexes = Chunk("IDAT", Zlib(FilteredRows({{1, 0}})));
  const auto palette = ReadPng(PngFile(Ihdr(2, 1, 8, kPalette), {indexes, Chunk("PLTE", {1, 2, 3, 4, 5, 6})}));
  EXPECT_TRUE(SameColor(palette->GetColor(0, 0), MakeColor(4 * 257, 5 * 257, 6 * 257)));
  // A first palette too short for the rows is replaced by a longer one later.
  const auto replaced = ReadPng(PngFile(Ihdr(2, 1, 8, kPalette), {Chunk("PLTE", {1, 2, 3}), indexes,
                                                                  Chunk("PLTE", {7, 8, 9, 10, 11, 12})}));
  EXPECT_TRUE(SameColor(replaced->GetColor(0, 0), MakeColor(10 * 257, 11 * 257, 12 * 257)));
}

// A broken chunk is told before a failure of the image data that comes
// before it in the file, as a walk over every chunk first would tell it.
TEST(PngReader, ABrokenChunkIsToldBeforeTheImageDataFailure) {
  Bytes corrupt = Zlib(FilteredRows(GrayRows(2, 2)));
  corrupt[0] = 0x79;
  Bytes badCrc = Chunk("tEXt", Bytes{'k', 0, 'v'});
  badCrc.back() ^= 1;
  EXPECT_EQ(ReadError(PngFile(Ihdr(2, 2, 8, kGray), {Chunk("IDAT", corrupt), badCrc})), "CRC check failed");
  EXPECT_EQ(ReadError(PngFile(Ihdr(2, 2, 8, kGray), {Chunk("IDAT", corrupt), Chunk("ABCD", {})})),
            "Critical chunk ABCD not recognized");
  EXPECT_EQ(ReadError(PaletteFile({1, 2, 3}, {}, {0, 5})), "Invalid palette index 5");
  EXPECT_EQ(ReadError(PngFile(Ihdr(2, 1, 8, kPalette), {Chunk("PLTE", {1, 2, 3}),
                                                       Chunk("IDAT", Zlib(FilteredRows({{0, 5}}))), badCrc})),
            "CRC check failed");
}

std::vector<FailureCase> FailureCases() {
  const Bytes gray = GrayFile(2, 2);
  const Bytes idat = Chunk("IDAT", Zlib(FilteredRows(GrayRows(2, 2))));
  const Bytes zlib = Zlib(FilteredRows(GrayRows(2, 2)));
  Bytes badCrc = Chunk("tEXt", Bytes{'k', 0, 'v'});
  // One flipped bit in the last CRC byte is enough, and the chunk is one the reader could
  // otherwise skip: the CRC is checked on ancillary chunks too.
  badCrc.back() ^= 1;
  Bytes corruptZlib = zlib;
  // The low four bits name the compression method, which has to be 8 for deflate; here they become
  // 9.
  corruptZlib[0] = 0x79;  // no longer a valid zlib header
  // The truncations count back from the end, where IEND takes 12 bytes: 12 off removes it whole, 8
  // off leaves half of its 8-byte head, 2 off leaves half of its CRC. TooManyPixels needs only
  // 2501 bytes a row, about 50 MB in all, so its 400 million pixels are what is refused. The chunk
  // code with a zero needs an explicit string length, and its message ends at the zero.
  return {
      {"NotPng", Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}, "Wrong image format"},
      {"ZeroWidth", PngFile(Ihdr(0, 2, 8, kGray), {idat}), "Wrong image format"},
      {"CompressionMethod", PngFile(Chunk("IHDR", Replace(IhdrData(2, 2, 8, kGray), 10, {1})), {idat}),
       "Wrong image format"},
      {"ShortHeader", PngFile(Chunk("IHDR", Prefix(IhdrData(2, 2, 8, kGray), 12)), {idat}),
       "PNG header chunk is too short"},
      {"BadCrcOnAncillaryChunk", PngFile(Ihdr(2, 2, 8, kGray), {badCrc, idat}), "CRC check failed"},
      {"CriticalUnknown", PngFile(Ihdr(2, 2, 8, kGray), {Chunk("ABCD", {}), idat}),
       "Critical chunk ABCD not recognized"},
      {"CriticalCodeWithZero", PngFile(Ihdr(2, 2, 8, kGray), {Chunk(std::string("AB\0D", 4), {}), idat}),
       "Critical chunk AB not recognized"},
      {"SecondHeader", PngFile(Ihdr(2, 2, 8, kGray), {Ihdr(2, 2, 8, kGray), idat}), "Second IHDR chunk found"},
      {"PaletteLength", PaletteFile({1, 2, 3, 4}, {}), "Impossible length for PLTE-chunk"},
      {"TooManyAlphas", PaletteFile({1, 2, 3, 4, 5, 6}, {7, 8, 9}), "To much alpha values for palette"},
      {"TransparencyBeforePalette",
       PngFile(Ihdr(2, 1, 8, kPalette), {Chunk("tRNS", {0}), Chunk("PLTE", {1, 2, 3}), idat}),
       "tRNS chunk before PLTE chunk"},
      {"PaletteMissing", PngFile(Ihdr(2, 2, 8, kPalette), {idat}), "PNG palette image without PLTE chunk"},
      {"IndexPastPalette", PaletteFile({1, 2, 3, 4, 5, 6}, {}, {0, 1, 2}), "Invalid palette index 2"},
      {"RgbWithFourBits", PngFile(Ihdr(2, 2, 4, kRgb), {idat}), "Unsupported PNG color type 2 with bit depth 4"},
      {"ColorTypeFive", PngFile(Ihdr(2, 2, 8, 5), {idat}), "Unsupported PNG color type 5 with bit depth 8"},
      {"FilterTypeFive", PngFile(Ihdr(2, 2, 8, kGray), {Chunk("IDAT", Zlib(FilteredRows(GrayRows(2, 2), 5)))}),
       "Invalid PNG filter type 5"},
      {"ImageTooLarge", PngFile(Ihdr(100000, 100000, 8, kGray), {idat}), "Image too large (100000 x 100000)"},
      {"TooManyPixels", PngFile(Ihdr(20000, 20000, 1, kGray), {idat}), "Image too large (20000 x 20000)"},
      {"WidestRowTooLarge", PngFile(Ihdr(0x7FFFFFFF, 1, 1, kGray), {idat}), "Image too large (2147483647 x 1)"},
      // 64 MiB of 16-bit RGBA samples and a filter byte: more than a row kept whole.
      {"RowTooWideToKeep", PngFile(Ihdr(8'388'608, 1, 16, kRgba), {idat}), "Image too large (8388608 x 1)"},
      {"ChunkLengthInvalid", Replace(gray, kIhdrEnd, BigEndian32(0x80000000u)), "Invalid chunklength"},
      {"ChunkLongerThanFile", Replace(gray, kIhdrEnd, BigEndian32(0x7FFFFFFFu)), "Chunk length exceeds stream length"},
      {"EndsBeforeIend", Prefix(gray, gray.size() - 12), "PNG stream ends before the IEND chunk"},
      {"EndsInChunkHead", Prefix(gray, gray.size() - 8), "PNG stream ends inside a chunk header"},
      {"EndsInCrc", Prefix(gray, gray.size() - 2), "PNG stream ends inside a chunk CRC"},
      {"CorruptZlib", PngFile(Ihdr(2, 2, 8, kGray), {Chunk("IDAT", corruptZlib)}), "data error"},
      {"TruncatedZlib", PngFile(Ihdr(2, 2, 8, kGray), {Chunk("IDAT", Prefix(zlib, 5))}), "buffer error"},
  };
}

class PngReaderFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PngReaderFailure, RaisesItsMessage) { EXPECT_EQ(ReadError(GetParam().file), GetParam().message); }

// GoogleTest wants unique names of letters and digits here, which binds the name of a new case.
INSTANTIATE_TEST_SUITE_P(Files, PngReaderFailure, ::testing::ValuesIn(FailureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The message table does not look at the class: a zlib stream cut short raises the decompression
// error, a fault in the chunks the PNG one.
TEST(PngReader, ErrorClassesFollowTheirCause) {
  const Bytes zlib = Zlib(FilteredRows(GrayRows(2, 2)));
  EXPECT_THROW(ReadPng(PngFile(Ihdr(2, 2, 8, kGray), {Chunk("IDAT", Prefix(zlib, 5))})), EDecompressionError);
  EXPECT_THROW(ReadPng(PngFile(Ihdr(2, 2, 8, kGray), {Chunk("ABCD", {})})), PNGImageException);
}

// A palette index past the palette fails where it stands: the pixels before
// it in the row are stored, as a pixel-by-pixel store would leave them.
TEST(PngReader, BadPaletteIndexKeepsThePixelsBeforeIt) {
  // The palette has entries 0 and 1, so 7 is the bad index. The first two indexes are 1 and 0, not
  // their own positions, so the stored colours prove that the palette was applied.
  MemoryStream stream = StreamOf(PaletteFile({10, 20, 30, 40, 50, 60}, {}, {1, 0, 7}));
  MemoryImage image;
  PngReader reader;
  EXPECT_THROW(reader.ReadImage(&stream, image), ImageException);
  EXPECT_TRUE(SameColor(image.GetColor(0, 0), MakeColor(40 * 257, 50 * 257, 60 * 257)));
  EXPECT_TRUE(SameColor(image.GetColor(1, 0), MakeColor(10 * 257, 20 * 257, 30 * 257)));
}

// Rows wider than the pieces the reader converts at a time (65,536 pixels),
// in the colour types that go through colours rather than straight bytes.
struct WideCase {
  const char* name;
  Bytes file;
};

// The second piece of a row is 301 pixels long.
constexpr uint32_t kWideWidth = 65536 + 301;

// 251 does not divide the piece length, so the pattern is out of step at the seam: sample 65536 of
// row 0 is 175 while sample 0 is 0. A second piece that started again at the row's beginning would
// show.
uint8_t WideSample(uint32_t i, uint32_t y) { return static_cast<uint8_t>((i * 7 + y * 3) % 251); }

// The bytes per pixel must agree with colour type and depth, such as 6 for 16-bit RGB, or the rows
// would not have the length the header implies.
Bytes WideFile(uint8_t bitDepth, uint8_t colorType, uint32_t bytesPerPixel, const std::vector<Bytes>& chunks) {
  std::vector<Bytes> rows(2);
  for (uint32_t y = 0; y < 2; ++y)
    for (uint32_t i = 0; i < kWideWidth * bytesPerPixel; ++i) rows[y].push_back(WideSample(i, y));
  std::vector<Bytes> middle = chunks;
  middle.push_back(Chunk("IDAT", Zlib(FilteredRows(rows))));
  return PngFile(Ihdr(kWideWidth, 2, bitDepth, colorType), middle);
}

std::vector<WideCase> WideCases() {
  Bytes palette, alpha;
  for (int i = 0; i < 256; ++i) {
    // The products wrap at 256, so entry 100 is (44, 144, 244). With 256 entries no sample can be
    // an invalid index.
    for (int c = 0; c < 3; ++c) palette.push_back(static_cast<uint8_t>(i * (c + 3)));
    alpha.push_back(static_cast<uint8_t>(255 - i));
  }
  // The gray key is level 0, which the samples reach at the first pixel of row 0 and again every
  // 251 pixels, so both pieces contain transparent pixels.
  return {{"GrayWithKey", WideFile(8, kGray, 1, {Chunk("tRNS", Bytes{0, 0})})},
          {"PaletteWithAlpha", WideFile(8, kPalette, 1, {Chunk("PLTE", palette), Chunk("tRNS", alpha)})},
          {"Rgb16", WideFile(16, kRgb, 6, {})}};
}

TEST(PngReader, RowsWiderThanAPieceDecodeAsLibpngDoes) {
  for (const WideCase& c : WideCases()) {
    SCOPED_TRACE(c.name);
    LibpngImage reference;
    ASSERT_DECODED_BY_LIBPNG(c.file, reference);
    EXPECT_TRUE(SamePixels(*ReadPng(c.file), reference));
    RasterImage decoded;
    EXPECT_TRUE(RasterMatchesPerPixelPath(c.file, decoded, reference));
  }
}

// The bad index stands in the second piece of the row: the first piece and
// the pixels before the index in the second are stored.
TEST(PngReader, BadPaletteIndexPastTheFirstPieceKeepsThePixelsBeforeIt) {
  Bytes indexes(kWideWidth, 1);
  indexes[0] = 0;
  // The bad index is the row's last pixel, 300 places into the second piece. The pixel before it,
  // checked below, can only be right if that piece was stored up to the error.
  indexes[kWideWidth - 1] = 7;
  MemoryStream stream = StreamOf(PaletteFile({10, 20, 30, 40, 50, 60}, {}, indexes));
  MemoryImage image;
  PngReader reader;
  EXPECT_THROW(reader.ReadImage(&stream, image), ImageException);
  EXPECT_TRUE(SameColor(image.GetColor(0, 0), MakeColor(10 * 257, 20 * 257, 30 * 257)));
  EXPECT_TRUE(SameColor(image.GetColor(static_cast<int>(kWideWidth) - 2, 0), MakeColor(40 * 257, 50 * 257, 60 * 257)));
}

TEST(PngReader, ShortPaletteTransparencyLeavesLaterEntriesOpaque) {
  // One alpha value for two entries: 0x80 widens to 0x8080 for the first, and the second has none.
  const auto image = ReadPng(PaletteFile({1, 2, 3, 4, 5, 6}, {0x80}));
  EXPECT_TRUE(SameColor(image->GetColor(0, 0), MakeColor(257, 2 * 257, 3 * 257, 0x8080)));
  EXPECT_TRUE(SameColor(image->GetColor(1, 0), MakeColor(4 * 257, 5 * 257, 6 * 257, AlphaOpaque)));
}

TEST(PngReader, PaletteModeImageGetsTheFilePaletteAndIndexes) {
  MemoryStream stream = StreamOf(PaletteFile({1, 2, 3, 4, 5, 6}, {0}, {1, 0}));
  MemoryImage image;
  // Palette mode has to be on before the read, so that the image receives indexes and not colours.
  image.SetPaletteMode(true);
  PngReader reader;
  reader.ReadImage(&stream, image);
  ASSERT_EQ(image.GetPalette()->Count(), 2);
  EXPECT_TRUE(SameColor(image.GetPalette()->GetColor(0), MakeColor(257, 2 * 257, 3 * 257, 0)));
  EXPECT_EQ(image.GetIndex(0, 0), 1);
  EXPECT_EQ(image.GetIndex(1, 0), 0);
}

// The two pixels differ by 1 in blue alone, so a key compared on fewer than all three channels
// would match both. The tRNS data holds two bytes a channel, high byte first.
Bytes RgbKeyFile(const Bytes& trns) {
  return PngFile(Ihdr(2, 1, 8, kRgb),
                 {Chunk("tRNS", trns), Chunk("IDAT", Zlib(FilteredRows({{10, 20, 30, 10, 20, 31}})))});
}

TEST(PngReader, RgbTransparentColourBecomesAlphaZeroInAnAlphaRaster) {
  MemoryStream stream = StreamOf(RgbKeyFile({0, 10, 0, 20, 0, 30}));
  RasterImage image;
  RasterPngReader reader;
  reader.SetDescriptionFromFile(true);
  reader.ReadImage(&stream, image);
  EXPECT_EQ(image.DataDescription().BitsPerPixel, 32);
  EXPECT_EQ(image.DataDescription().AlphaBits, 8);
  EXPECT_TRUE(SameColor(image.GetColor(0, 0), MakeColor(10 * 257, 20 * 257, 30 * 257, 0)));
  EXPECT_TRUE(SameColor(image.GetColor(1, 0), MakeColor(10 * 257, 20 * 257, 31 * 257)));
}

// Packed naively, red 0x100 would spill into green and name (0, 1, ...).
TEST(PngReader, OutOfRangeTransparentColourMatchesNothing) {
  const Bytes file = PngFile(Ihdr(1, 1, 8, kRgb), {Chunk("tRNS", {0x01, 0x00, 0, 0, 0, 0}),
                                                   Chunk("IDAT", Zlib(FilteredRows({{0, 1, 0}})))});
  EXPECT_EQ(ReadPng(file)->GetColor(0, 0).alpha, AlphaOpaque);
}

// One reader object reading two files: the second has no tRNS and must not
// inherit the first one's transparent colour.
TEST(PngReader, ReusedReaderForgetsThePreviousTransparentColour) {
  const Bytes keyed = PngFile(Ihdr(1, 1, 8, kGray), {Chunk("tRNS", {0, 5}), Chunk("IDAT", Zlib(FilteredRows({{5}})))});
  const Bytes plain = PngFile(Ihdr(1, 1, 8, kGray), {Chunk("IDAT", Zlib(FilteredRows({{5}})))});
  PngReader reader;
  MemoryImage image;
  MemoryStream first = StreamOf(keyed);
  reader.ReadImage(&first, image);
  // Alpha 0 here proves that the key took effect; without it the second half of the test would
  // show nothing.
  EXPECT_EQ(image.GetColor(0, 0).alpha, 0);
  MemoryStream second = StreamOf(plain);
  reader.ReadImage(&second, image);
  EXPECT_EQ(image.GetColor(0, 0).alpha, AlphaOpaque);
}

TEST(PngReader, ZlibStreamEndingEarlyLeavesMissingRowsZero) {
  // The header declares three rows and the data holds one, but the zlib stream ends properly. That
  // is accepted, while a stream cut off in the middle raises a buffer error.
  const Bytes file = PngFile(Ihdr(2, 3, 8, kGray), {Chunk("IDAT", Zlib(FilteredRows({{200, 100}})))});
  const auto image = ReadPng(file);
  EXPECT_EQ(image->GetColor(1, 0).red, 100 * 257);
  EXPECT_TRUE(SameColor(image->GetColor(0, 1), ColorBlack));
  EXPECT_TRUE(SameColor(image->GetColor(1, 2), ColorBlack));
}

// Rows filtered with each of the five filters (by our filter routine),
// decoded by libpng and by the reader.
TEST(PngReader, UndoesEveryFilterType) {
  const uint32_t width = 7, height = 5;
  std::vector<Bytes> raw(height, Bytes(width * 3));
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t i = 0; i < width * 3; ++i) raw[y][i] = static_cast<uint8_t>((i * 37 + y * 101) ^ (i * y));
  Bytes data;
  Bytes previous(width * 3, 0);
  for (uint32_t y = 0; y < height; ++y) {
    // Five rows and y % 5 give each filter one row, with None first.
    const uint8_t filter = static_cast<uint8_t>(y % 5);
    Bytes filtered(width * 3);
    png::FilterRow(filter, raw[y].data(), previous.data(), filtered.data(), filtered.size(), 3);
    data.push_back(filter);
    data.insert(data.end(), filtered.begin(), filtered.end());
    // Filters predict from the unfiltered row above, so the raw row is kept and not the filtered
    // one. The row above the first counts as zeros.
    previous = raw[y];
  }
  const Bytes file = PngFile(Ihdr(width, height, 8, kRgb), {Chunk("IDAT", Zlib(data))});
  LibpngImage reference;
  ASSERT_DECODED_BY_LIBPNG(file, reference);
  // Pixel 4 begins at byte 4 * 3 = 12. Comparing libpng with the raw bytes shows that FilterRow
  // encoded this row properly, which agreement between the two decoders would not.
  EXPECT_TRUE(SameColor(reference.At(4, 3), MakeColor(raw[3][12] * 257, raw[3][13] * 257, raw[3][14] * 257)));
  EXPECT_TRUE(SamePixels(*ReadPng(file), reference));
}

// With a = up - upLeft and b = left - upLeft: pa = |a|, pb = |b|, pc = |a + b|.
TEST(PngFilters, PaethTiesGoToLeftThenUp) {
  EXPECT_EQ(png::PaethPredictor(8, 11, 10), 8);   // pa = pc = 1 < pb = 2: left
  EXPECT_EQ(png::PaethPredictor(11, 8, 10), 8);   // pb = pc = 1 < pa = 2: up
  EXPECT_EQ(png::PaethPredictor(1, 3, 2), 2);     // pc = 0 below pa = pb = 1: up-left
  // Large opposite steps cancel as well: a = -100 and b = 100 make pc = 0.
  EXPECT_EQ(png::PaethPredictor(200, 0, 100), 100);
}

// Against the PNG standard's own formulation, for every byte triple.
TEST(PngFilters, PaethMatchesTheStandardsFormulaEverywhere) {
  // The arguments are left, up and up-left. They are ints because p runs from -255 to 510, and the
  // order of the comparisons settles the ties.
  const auto standard = [](int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    if (pb <= pc) return b;
    return c;
  };
  // Mismatches are counted and checked once, which spares an assertion for each of the 16,777,216
  // triples.
  int mismatches = 0;
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b)
      for (int c = 0; c < 256; ++c)
        if (png::PaethPredictor(static_cast<uint8_t>(a), static_cast<uint8_t>(b), static_cast<uint8_t>(c)) !=
            standard(a, b, c))
          ++mismatches;
  EXPECT_EQ(mismatches, 0);
}

}  // namespace

// FailureCases has internal linkage inside the unnamed namespace; this function makes the same
// table callable from other test sources.
std::vector<FailureCase> PngReaderFailureCases() { return FailureCases(); }

}  // namespace talvik::testing
