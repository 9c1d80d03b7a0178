// What the writer produces, checked by decoding with libpng (and with our
// reader): colour types, bit depths, transparency, palettes, chunk order and
// CRCs.
#include <gtest/gtest.h>

#include <ostream>

#include <zlib.h>

#include "codecs/png/png_exception.h"
#include "codecs/png/png_filters.h"
#include "codecs/png/png_raster_description.h"
#include "codecs/png/png_writer.h"
#include "imaging/raster_image.h"
#include "png_test_support.h"

namespace talvik::testing {
namespace {

// Twenty pixels have at most 20 colours, so each case fits into a palette.
constexpr int kWidth = 5, kHeight = 4;

// The 16-bit value a decoder gives for a sample stored in 8 bits: the high byte is repeated, so
// 0x1234 becomes 0x1212.
uint16_t High(uint16_t v) { return static_cast<uint16_t>((v >> 8) * 257); }

// The writer keeps its settings between calls, so a test can write several images with one writer.
Bytes Write(PngWriter& writer, AbstractImage& image) {
  MemoryStream stream;
  writer.WriteImage(&stream, &image);
  return stream.Bytes();
}

Bytes Inflate(const Bytes& zlib) {
  // Room for 65536 bytes. Larger data makes uncompress fail with a buffer error, so a test with
  // bigger images needs a bigger buffer. size goes in as the capacity and comes back as the
  // length.
  Bytes out(1 << 16);
  uLongf size = out.size();
  EXPECT_EQ(uncompress(out.data(), &size, zlib.data(), static_cast<uLong>(zlib.size())), Z_OK);
  out.resize(size);
  return out;
}

// Returns the first chunk with this code, or null. The pointer leads into the given vector and is
// valid only while that vector lives.
const ChunkInfo* Find(const std::vector<ChunkInfo>& chunks, const std::string& code) {
  for (const ChunkInfo& c : chunks)
    if (c.code == code) return &c;
  return nullptr;
}

std::vector<std::string> Codes(const std::vector<ChunkInfo>& chunks) {
  std::vector<std::string> codes;
  for (const ChunkInfo& c : chunks) codes.push_back(c.code);
  return codes;
}

// Opaque colours whose channels differ in high and low bytes, none black.
Rgba16 OpaqueColor(int x, int y) {
  // The casts wrap modulo 65536 in larger images: at x = 8, y = 0 red is 0x12A28 before the cast
  // and 0x2A28 after it.
  return MakeColor(static_cast<uint16_t>(0x1000 + x * 0x2345 + y * 0x0101), static_cast<uint16_t>(0x2080 + y * 0x3210),
                   static_cast<uint16_t>(0xF0F0 - x * 0x1111 - y * 7));
}

enum class Kind { Opaque, Keyed, Translucent };

// Keyed: every third pixel transparent black; Translucent: alpha varies.
void FillImage(AbstractImage& image, Kind kind) {
  image.SetSize(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Rgba16 c = OpaqueColor(x, y);
      // Hits 7 of the 20 pixels. No opaque pixel is black, so the transparent colour can serve as
      // a key without hiding another pixel.
      if (kind == Kind::Keyed && (x + y * kWidth) % 3 == 0) c = ColorTransparent;
      // Runs from 0 at the first pixel to 0xEAED at the last without wrapping, so one pixel is
      // fully transparent and none is fully opaque.
      if (kind == Kind::Translucent) c.alpha = static_cast<uint16_t>(x * 0x3333 + y * 0x0A0B);
      image.SetColor(x, y, c);
    }
}

// AllWriterCases fills these members by position, so their order must match its bits.
struct Settings {
  bool gray, palette, word, alpha;
  bool compact = false;  // adaptive row filters and run-length deflate
};

struct WriterCase {
  Settings settings;
  Kind kind;
};

std::string WriterCaseName(const WriterCase& c) {
  const Settings& s = c.settings;
  // Indexed by the value of Kind, so the order must follow the enum.
  const char* kinds[] = {"Opaque", "Keyed", "Translucent"};
  return std::string(s.palette ? "Palette" : "") + (s.gray ? "Gray" : "Rgb") + (s.word ? "16" : "8") +
         (s.alpha ? "Alpha" : "") + kinds[static_cast<int>(c.kind)] + (s.compact ? "Compact" : "");
}

std::string CaseName(const ::testing::TestParamInfo<WriterCase>& info) { return WriterCaseName(info.param); }

void PrintTo(const WriterCase& c, std::ostream* out) { *out << WriterCaseName(c); }

// Without alpha output the writer is expected to drop transparency, so any image counts as opaque.
Kind AlphaClassFor(const WriterCase& c) { return c.settings.alpha ? c.kind : Kind::Opaque; }

// The colour libpng should decode for what we gave.
Rgba16 Expected(const Rgba16& c, const WriterCase& wc) {
  const Settings& s = wc.settings;
  const Kind written = AlphaClassFor(wc);
  // Palette entries have 8 bits per channel, so the word setting does not matter here, and the
  // gray setting is expected to have no effect either.
  if (s.palette)
    return MakeColor(High(c.red), High(c.green), High(c.blue), written == Kind::Opaque ? AlphaOpaque : High(c.alpha));
  const auto sample = [&](uint16_t v) { return s.word ? v : High(v); };
  // Gray is computed from the full 16-bit channels and cut to 8 bits only afterwards; the other
  // order could give a different level. The zero alpha here is replaced by the opaque one of
  // MakeColor on the next line.
  Rgba16 e = s.gray ? Rgba16{ColorToGray(c), ColorToGray(c), ColorToGray(c), 0} : c;
  e = MakeColor(sample(e.red), sample(e.green), sample(e.blue));
  if (written == Kind::Translucent) e.alpha = sample(c.alpha);
  // A key colour can only switch a pixel off entirely, so other pixels stay opaque.
  if (written == Kind::Keyed && c.alpha == 0) e.alpha = 0;
  return e;
}

// The type is a sum of flags, 2 for colour and 4 for an alpha channel: translucent gray gives 4,
// translucent RGB 6. Keyed images keep 0 or 2, since their transparency goes into tRNS.
uint8_t ExpectedColorType(const WriterCase& wc) {
  if (wc.settings.palette) return 3;
  return static_cast<uint8_t>((AlphaClassFor(wc) == Kind::Translucent ? 4 : 0) + (wc.settings.gray ? 0 : 2));
}

class PngWriterRoundTrip : public ::testing::TestWithParam<WriterCase> {};

TEST_P(PngWriterRoundTrip, LibpngDecodesWhatWeGave) {
  const WriterCase& wc = GetParam();
  MemoryImage image;
  FillImage(image, wc.kind);
  PngWriter writer;
  writer.GrayOutput = wc.settings.gray;
  writer.PaletteOutput = wc.settings.palette;
  writer.WordSamples = wc.settings.word;
  writer.AlphaOutput = wc.settings.alpha;
  writer.AdaptiveFilters = wc.settings.compact;
  writer.DeflateStrategy = wc.settings.compact ? DeflateStrategy::dsRunLength : DeflateStrategy::dsDefault;
  const Bytes file = Write(writer, image);

  LibpngImage decoded;
  ASSERT_DECODED_BY_LIBPNG(file, decoded);
  EXPECT_EQ(decoded.colorType, ExpectedColorType(wc));
  EXPECT_EQ(decoded.bitDepth, wc.settings.palette || !wc.settings.word ? 8 : 16);
  // tRNS is expected in two situations: a key colour, or a palette with any transparency. A
  // translucent image without a palette carries its alpha in the pixels instead.
  const bool keyed = AlphaClassFor(wc) == Kind::Keyed || (wc.settings.palette && AlphaClassFor(wc) != Kind::Opaque);
  EXPECT_EQ(decoded.hasTrns, keyed);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      EXPECT_TRUE(SameColor(decoded.At(x, y), Expected(image.GetColor(x, y), wc))) << "at " << x << ", " << y;
  // Our reader is held against libpng's result rather than against the source, so this check does
  // not depend on Expected.
  EXPECT_TRUE(SamePixels(*ReadPng(file), decoded));

  const auto chunks = ListChunks(file);
  std::vector<std::string> order{"IHDR"};
  if (wc.settings.palette) order.push_back("PLTE");
  if (keyed) order.push_back("tRNS");
  order.insert(order.end(), {"IDAT", "IEND"});
  // Comparing the whole list also shows that nothing is repeated or added, and that PLTE comes
  // before tRNS and both before the image data.
  EXPECT_EQ(Codes(chunks), order);
  for (const ChunkInfo& chunk : chunks) EXPECT_TRUE(chunk.crcValid) << chunk.code;
}

std::vector<WriterCase> AllWriterCases() {
  std::vector<WriterCase> cases;
  // The 32 combinations of five switches times three kinds make 96 cases; bits = 10, for instance,
  // turns on palette and alpha.
  for (int bits = 0; bits < 32; ++bits)
    for (Kind kind : {Kind::Opaque, Kind::Keyed, Kind::Translucent})
      cases.push_back(
          {Settings{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0, (bits & 16) != 0}, kind});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Settings, PngWriterRoundTrip, ::testing::ValuesIn(AllWriterCases()), CaseName);

TEST(PngWriter, DefaultsWriteSixteenBitRgbRowsWithFilterNone) {
  MemoryImage image(1, 1);
  image.SetColor(0, 0, MakeColor(0x1234, 0x5678, 0x9ABC));
  PngWriter writer;
  const auto chunks = ListChunks(Write(writer, image));
  ASSERT_EQ(Codes(chunks), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  EXPECT_EQ(chunks[0].data, IhdrData(1, 1, 16, 2));
  // One filter type byte, then three samples with the high byte first, as PNG stores them.
  EXPECT_EQ(Inflate(chunks[1].data), (Bytes{0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}));
}

TEST(PngWriter, GrayAlphaEightBitWritesGrayThenAlphaHighBytes) {
  MemoryImage image(2, 1);
  image.SetColor(0, 0, MakeColor(0x4000, 0x4000, 0x4000, 0x80FF));
  image.SetColor(1, 0, MakeColor(0xFFFF, 0xFFFF, 0xFFFF, 0x10FF));
  PngWriter writer;
  writer.GrayOutput = writer.AlphaOutput = true;
  writer.WordSamples = false;
  const auto chunks = ListChunks(Write(writer, image));
  // Byte 9 of the header data is the colour type, after 4 bytes each of width and height and one
  // of bit depth.
  EXPECT_EQ(chunks[0].data[9], 4);
  // The low byte of alpha is dropped, not rounded: 0x10FF must give 0x10, where the nearest 8-bit
  // level would be 0x11.
  EXPECT_EQ(Inflate(chunks[1].data), (Bytes{0, static_cast<uint8_t>(ColorToGray(image.GetColor(0, 0)) >> 8), 0x80, 0xFF,
                                            0x10}));
}

// Alpha up to 255 counts as fully transparent for 8-bit output; 0xFF00 is
// translucent although its high byte is 0xFF.
TEST(PngWriter, EightBitTransparencyLimit) {
  MemoryImage image(2, 1);
  image.SetColor(0, 0, MakeColor(0, 0, 0, 0x00FF));
  image.SetColor(1, 0, MakeColor(0xFFFF, 0, 0));
  PngWriter writer;
  writer.AlphaOutput = true;
  writer.WordSamples = false;
  auto chunks = ListChunks(Write(writer, image));
  EXPECT_EQ(chunks[0].data[9], 2);
  ASSERT_NE(Find(chunks, "tRNS"), nullptr);
  EXPECT_EQ(Find(chunks, "tRNS")->data, (Bytes{0, 0, 0, 0, 0, 0}));

  // The same writer is used again, so the choice of colour type has to be made afresh for each
  // image. Judged by its high byte alone, 0xFF00 would pass as opaque and the alpha channel would
  // be lost.
  image.SetColor(1, 0, MakeColor(0xFFFF, 0, 0, 0xFF00));
  chunks = ListChunks(Write(writer, image));
  EXPECT_EQ(chunks[0].data[9], 6);
  EXPECT_EQ(Find(chunks, "tRNS"), nullptr);
}

TEST(PngWriter, OpaquePixelOfTheKeyColourForcesAnAlphaChannel) {
  MemoryImage image(3, 1);
  image.SetColor(0, 0, MakeColor(0, 0, 0, 0));
  image.SetColor(1, 0, MakeColor(0x1000, 0, 0));
  // Opaque black equals the colour of the transparent first pixel. Written with a key, this pixel
  // would vanish too, so type 6 is the only faithful choice.
  image.SetColor(2, 0, ColorBlack);
  PngWriter writer;
  writer.AlphaOutput = true;
  writer.WordSamples = false;
  EXPECT_EQ(ListChunks(Write(writer, image))[0].data[9], 6);
}

// Two transparent pixels of different colours but one 8-bit gray level share
// the key; the tRNS holds 0 and that level.
TEST(PngWriter, GrayKeyComparesOutputLevels) {
  MemoryImage image(3, 1);
  image.SetColor(0, 0, MakeColor(0x8000, 0x8000, 0x8000, 0));
  image.SetColor(1, 0, MakeColor(0x8010, 0x8010, 0x8010, 0));
  // An opaque pixel of another level, so the key does not collide and the file can stay plain
  // gray, type 0.
  image.SetColor(2, 0, MakeColor(0x2000, 0x2000, 0x2000));
  PngWriter writer;
  writer.GrayOutput = writer.AlphaOutput = true;
  writer.WordSamples = false;
  const auto chunks = ListChunks(Write(writer, image));
  EXPECT_EQ(chunks[0].data[9], 0);
  ASSERT_NE(Find(chunks, "tRNS"), nullptr);
  EXPECT_EQ(Find(chunks, "tRNS")->data, (Bytes{0, static_cast<uint8_t>(ColorToGray(image.GetColor(1, 0)) >> 8)}));
}

TEST(PngWriter, PaletteOfTwoHundredFiftySixColoursButNotMore) {
  MemoryImage image(257, 1);
  // The 257 colours differ in 16 bits but have only 256 different high bytes, as x = 0 and x = 1
  // both give 0. The expected error therefore shows that colours are counted before they are cut
  // to 8 bits.
  for (int x = 0; x < 257; ++x) image.SetColor(x, 0, MakeColor(static_cast<uint16_t>(x * 255), 0, 0));
  PngWriter writer;
  writer.PaletteOutput = true;
  MemoryStream stream;
  try {
    writer.WriteImage(&stream, &image);
    FAIL() << "257 colours written as a palette";
  } catch (const PNGImageException& e) {
    EXPECT_EQ(e.Message(), "Too many colors to use indexed PNG color type");
  }
  // The palette is found to be too large after the signature has gone out but before the first
  // chunk, so a failed write leaves these 8 bytes in the stream.
  EXPECT_EQ(stream.Size(), 8);  // the signature only

  image.SetSize(256, 1);
  // Multiples of 257 have equal high and low bytes, so 8 bits lose nothing and the source itself
  // can be compared with libpng's result.
  for (int x = 0; x < 256; ++x) image.SetColor(x, 0, MakeColor(static_cast<uint16_t>(x * 257), 0, 0));
  const Bytes file = Write(writer, image);
  EXPECT_EQ(Find(ListChunks(file), "PLTE")->data.size(), 768u);
  LibpngImage decoded;
  ASSERT_DECODED_BY_LIBPNG(file, decoded);
  EXPECT_TRUE(SamePixels(image, decoded));
}

// An image in palette mode is written with its own palette and indexes; the
// alpha scan looks at the entries, also at those no pixel uses.
TEST(PngWriter, PaletteModeImageKeepsItsPaletteAndIndexes) {
  MemoryImage image(3, 1);
  image.SetPaletteMode(true);
  Palette& palette = *image.GetPalette();
  for (int i = 0; i < 7; ++i) palette.Add(MakeColor(static_cast<uint16_t>(i * 0x2000), 0x1111, 0x2222));
  palette.SetColor(0, MakeColor(0, 0x1111, 0x2222, 0x4000));
  palette.SetColor(5, MakeColor(0xA000, 0x1111, 0x2222, 0x8000));
  // The pixels use entries 6, 4 and 2, and so neither of the two translucent ones, 0 and 5.
  for (int x = 0; x < 3; ++x) image.SetIndex(x, 0, 6 - 2 * x);
  PngWriter writer;
  writer.PaletteOutput = writer.AlphaOutput = true;
  const auto chunks = ListChunks(Write(writer, image));
  ASSERT_EQ(Codes(chunks), (std::vector<std::string>{"IHDR", "PLTE", "tRNS", "IDAT", "IEND"}));
  EXPECT_EQ(chunks[1].data.size(), 21u);
  // Entry 5 starts at byte 15 with its red sample, 0xA000 cut to 0xA0.
  EXPECT_EQ(chunks[1].data[3 * 5], 0xA0);
  // The list ends with entry 5, the last one that is not opaque; entry 6 is left out because a
  // missing alpha means opaque.
  EXPECT_EQ(chunks[2].data, (Bytes{0x40, 0xFF, 0xFF, 0xFF, 0xFF, 0x80}));
  EXPECT_EQ(Inflate(chunks[3].data), (Bytes{0, 6, 4, 2}));
}

TEST(PngWriter, EmptyImageIsWrittenAndRejectedOnRead) {
  MemoryImage image(0, 3);
  PngWriter writer;
  const Bytes file = Write(writer, image);
  // Writing takes a width of zero as it is and puts it in the header; the refusal comes only from
  // the reader.
  EXPECT_EQ(ListChunks(file)[0].data, IhdrData(0, 3, 16, 2));
  EXPECT_EQ(ReadError(file), "Wrong image format");
}

TEST(PngWriter, EveryDeflateLevelWritesAValidStream) {
  MemoryImage image;
  FillImage(image, Kind::Opaque);
  size_t previousSize = 0;
  for (DeflateLevel level : {DeflateLevel::dlNone, DeflateLevel::dlFastest, DeflateLevel::dlDefault, DeflateLevel::dlMax}) {
    PngWriter writer;
    writer.DeflateLevel = level;
    const Bytes file = Write(writer, image);
    LibpngImage decoded;
    ASSERT_DECODED_BY_LIBPNG(file, decoded);
    EXPECT_TRUE(SamePixels(image, decoded));
    if (level == DeflateLevel::dlNone) previousSize = file.size();
  }
  PngWriter stored;
  stored.DeflateLevel = DeflateLevel::dlNone;
  MemoryImage flat(64, 64);
  PngWriter packed;
  packed.DeflateLevel = DeflateLevel::dlMax;
  // Files that decode correctly do not show that the level has any effect; the ratio of sizes
  // does. The raw rows take 64 * (1 + 64 * 6) = 24640 bytes.
  EXPECT_GT(Write(stored, flat).size(), 4 * Write(packed, flat).size());
  EXPECT_GT(previousSize, 0u);
}

// A writer that filters row y with filter type y mod 5.
class EveryFilterPngWriter : public PngWriter {
protected:
  // Ignores the row data and counts its own calls, so it relies on one call per row. The count
  // runs on into a next image, which then need not start with type 0.
  uint8_t ChooseRowFilter(const uint8_t*, const uint8_t*, size_t) override {
    return static_cast<uint8_t>(row_++ % (png::kLastFilterType + 1));
  }

private:
  int row_ = 0;
};

TEST(PngWriter, RowsFilteredWithEveryTypeDecode) {
  // Ten rows use each of the five filter types twice, and row 0 gets type 0.
  MemoryImage image(9, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 9; ++x) image.SetColor(x, y, OpaqueColor(x, y));
  EveryFilterPngWriter writer;
  const Bytes file = Write(writer, image);
  const Bytes rows = Inflate(ListChunks(file)[1].data);
  // A row takes 1 + 9 * 6 = 55 bytes with its type byte in front, so row 7 starts at 385 and must
  // hold 2.
  for (int y = 0; y < 10; ++y) EXPECT_EQ(rows[static_cast<size_t>(y) * (1 + 9 * 6)], y % 5);
  LibpngImage decoded;
  ASSERT_DECODED_BY_LIBPNG(file, decoded);
  EXPECT_TRUE(SamePixels(image, decoded));
  EXPECT_TRUE(SamePixels(*ReadPng(file), decoded));
}

// A ramp along each row, the same in every row: the first row is best
// predicted from the left (Sub), the others from above (Up); indexed rows are
// never filtered.
TEST(PngWriter, AdaptiveFiltersChooseEachRowsBestPredictor) {
  constexpr int kRampWidth = 16, kRampHeight = 4;
  MemoryImage image(kRampWidth, kRampHeight);
  // In 8 bits red climbs by 16 per pixel, so Sub leaves the same small difference along the row,
  // while Up leaves only zeros once there is an equal row above. The channels have equal high and
  // low bytes, so the 8-bit file can be compared with the source.
  for (int y = 0; y < kRampHeight; ++y)
    for (int x = 0; x < kRampWidth; ++x) image.SetColor(x, y, MakeColor(static_cast<uint16_t>(x * 0x1010), 0x8080, 0));
  for (const bool palette : {false, true}) {
    SCOPED_TRACE(palette ? "palette" : "rgb");
    PngWriter writer;
    writer.WordSamples = false;
    writer.PaletteOutput = palette;
    writer.AdaptiveFilters = true;
    const Bytes file = Write(writer, image);
    // With a palette, PLTE sits between the header and the image data and moves IDAT from index 1
    // to 2.
    const Bytes rows = Inflate(ListChunks(file)[palette ? 2 : 1].data);
    // 49 bytes for an RGB row and 17 for an indexed one, which spends a full byte on each index
    // although 16 colours would fit into 4 bits.
    const size_t rowBytes = 1 + static_cast<size_t>(kRampWidth) * (palette ? 1 : 3);
    std::vector<uint8_t> filters;
    for (int y = 0; y < kRampHeight; ++y) filters.push_back(rows[static_cast<size_t>(y) * rowBytes]);
    const std::vector<uint8_t> expected = palette ? std::vector<uint8_t>{0, 0, 0, 0} : std::vector<uint8_t>{1, 2, 2, 2};
    EXPECT_EQ(filters, expected);
    LibpngImage decoded;
    ASSERT_DECODED_BY_LIBPNG(file, decoded);
    EXPECT_TRUE(SamePixels(image, decoded));
  }
}

struct InitializeCase {
  const char* name;
  RawImageDescription description;
  bool alpha, gray, palette, word;
};

// Test parameters print as their name in test listings.
void PrintTo(const InitializeCase& c, std::ostream* out) { *out << c.name; }


// Obtains the layout from a PNG header whose colour type is left at its default. The size of 1 by
// 1 does not matter to the cases, which set their own through WithSize.
RawImageDescription Gray(uint8_t bits) {
  PngHeader header;
  header.Width = header.Height = 1;
  header.BitDepth = bits;
  return PngRasterDescription(header, false);
}

class RasterPngWriterInitialize : public ::testing::TestWithParam<InitializeCase> {};

TEST_P(RasterPngWriterInitialize, TakesTheSettingsFromTheLayout) {
  const InitializeCase& c = GetParam();
  RasterImage store;
  store.SetDescription(WithSize(c.description, 1, 1));
  RasterPngWriter writer;
  writer.Initialize(store);
  EXPECT_EQ(writer.AlphaOutput, c.alpha);
  EXPECT_EQ(writer.GrayOutput, c.gray);
  EXPECT_EQ(writer.PaletteOutput, c.palette);
  EXPECT_EQ(writer.WordSamples, c.word);
  EXPECT_EQ(writer.DeflateLevel, DeflateLevel::dlDefault);
}

// Gray8 is expected to turn on gray and palette output together, Gray16 gray with 16-bit samples
// and no palette; PLTE entries have only 8 bits per channel.
INSTANTIATE_TEST_SUITE_P(Layouts, RasterPngWriterInitialize,
                         ::testing::Values(InitializeCase{"Bgr24", Desc24BGR, false, false, false, false},
                                           InitializeCase{"Bgra32", Desc32BGRA, true, false, false, false},
                                           InitializeCase{"Gray8", Gray(8), false, true, true, false},
                                           InitializeCase{"Gray16", Gray(16), false, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RasterPngWriter, TwentyFourBitRasterWritesEightBitRgb) {
  RasterImage store;
  store.SetDescription(WithSize(Desc24BGR, 3, 2));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) store.SetColor(x, y, OpaqueColor(x, y));
  RasterPngWriter writer;
  // Initialize comes before the write, since it derives the settings from the store's layout, and
  // Finalize follows the write.
  writer.Initialize(store);
  MemoryStream stream;
  writer.WriteImage(&stream, &store);
  writer.Finalize(store);
  const auto chunks = ListChunks(stream.Bytes());
  ASSERT_EQ(Codes(chunks), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  EXPECT_EQ(chunks[0].data, IhdrData(3, 2, 8, 2));
  const Bytes rows = Inflate(chunks[1].data);
  // Each row is one type byte and 3 * 3 sample bytes, so nothing that pads a raster row may reach
  // the file.
  ASSERT_EQ(rows.size(), 2u * 10u);
  EXPECT_EQ(rows[0], 0);
  EXPECT_EQ(rows[10], 0);
  LibpngImage decoded;
  ASSERT_DECODED_BY_LIBPNG(stream.Bytes(), decoded);
  // The reference is the store and not OpaqueColor, because the store has already cut the colours
  // to 8 bits.
  EXPECT_TRUE(SamePixels(store, decoded));
}

}  // namespace
}  // namespace talvik::testing
