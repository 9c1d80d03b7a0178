// The streaming PNG decoder against the whole-file reader: every colour type
// and bit depth, with and without transparency, the reader's failure table,
// and the PngSuite when it is at hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <stdexcept>

#include "codecs/png/png_exception.h"
#include "codecs/png/png_layout.h"
#include "codecs/png/png_reader.h"
#include "codecs/png/png_row_decoder.h"
#include "codecs/png/zlib_streams.h"
#include "imaging/raster_image.h"
#include "png_test_support.h"
#include "tests/support/row_samples.h"

namespace talvik::testing {
namespace {

using talvik::testing::ReadAllRows;
using talvik::testing::SamplesOf;

constexpr uint8_t kGray = 0, kRgb = 2, kPalette = 3, kGrayAlpha = 4, kRgba = 6;
constexpr size_t kSignatureAndHeader = 8 + 25;

// A memory stream that remembers the largest read asked of it.
class WatchedStream : public MemoryStream {
public:
  // The stream serves the bytes given here from the start, so each decode needs a fresh instance.
  explicit WatchedStream(const std::vector<uint8_t>& bytes) { Assign(bytes.data(), bytes.size()); }
  size_t Read(void* buffer, size_t count) override {
    // The count asked for is recorded, not the count delivered, so an oversized request shows even
    // when the stream has fewer bytes left.
    largestRead = std::max(largestRead, count);
    return MemoryStream::Read(buffer, count);
  }
  size_t largestRead = 0;
};

// Decodes a file row by row and hands back all rows joined. The read size limit is checked here,
// so each test that goes through this function also checks that the decoder never asks for more
// than kZlibBlockSize at once.
Bytes StreamedRows(const Bytes& file, RowLayout* layout = nullptr) {
  WatchedStream stream(file);
  PngRowDecoder decoder(stream);
  // The layout is taken before the first row is read: it has to be known once the decoder is
  // constructed.
  if (layout != nullptr) *layout = decoder.Layout();
  Bytes rows = ReadAllRows(decoder);
  EXPECT_LE(stream.largestRead, kZlibBlockSize) << "chunks are read in pieces";
  return rows;
}

// The reference side of the comparisons. It takes the layout the streaming decoder reported, so
// both sides use the same channels and sample size and can be compared byte for byte.
Bytes WholeFileSamples(const Bytes& file, const RowLayout& layout) {
  return SamplesOf(*ReadPng(file), layout);
}

// A linear congruential generator whose state wraps at 32 bits, so the same seed gives the same
// file on every run. The top byte is returned because the low bits of such a generator repeat
// after short periods. From state 1 the next state is 1015568748 and the byte is 60.
uint8_t NextRandom(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return static_cast<uint8_t>(state >> 24);
}

struct FormatCase {
  const char* name;
  uint8_t colorType;
  uint8_t bitDepth;
  bool transparency;  // a tRNS chunk: palette alphas, or the first pixel as key colour
  // The channels expected from the decoder, not those stored in the file: a palette index becomes
  // 3 colour channels, and a tRNS chunk adds one for alpha, so gray with a key colour gives 2.
  uint32_t channels;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// Not a multiple of 8, 4 or 2, so at 1, 2 and 4 bits a pixel the last byte of a row is only partly
// used: 13 pixels of 1 bit take 2 bytes and leave 3 bits over.
constexpr uint32_t kWidth = 13;
// With the filter chosen as y % 5, six rows use each of the five filter types and then type 0 once
// more.
constexpr uint32_t kHeight = 6;

// Random filtered rows of every filter type; the first row is unfiltered
// and repeats its first pixel over its first half, so that a key colour
// taken from that pixel occurs more than once.
Bytes ImageData(const FormatCase& c, uint32_t seed) {
  const png::SampleLayout layout = png::SampleLayoutOf(c.colorType, c.bitDepth);
  const auto rowBytes = static_cast<size_t>(png::RowBytes(kWidth, layout));
  Bytes data;
  for (uint32_t y = 0; y < kHeight; ++y) {
    data.push_back(static_cast<uint8_t>(y % 5));
    const size_t start = data.size();
    // Random bytes can stand as filtered data without being filtered first, as undoing a filter is
    // defined modulo 256 for any bytes.
    for (size_t i = 0; i < rowBytes; ++i) data.push_back(NextRandom(seed));
    // Row 0 has filter type 0, so its bytes are the pixel values themselves. For 8-bit RGB a row
    // is 39 bytes, so bytes 3 to 18 repeat the first three and pixels 1 to 5 equal pixel 0.
    if (y == 0)
      for (size_t i = layout.pixelBytes; i < rowBytes / 2; ++i) data[start + i] = data[start + i % layout.pixelBytes];
  }
  return data;
}

// The tRNS data naming the first pixel of ImageData's first row.
Bytes KeyOf(const FormatCase& c, const Bytes& data) {
  // Skips the filter byte. The pixel can be read directly only because the first row is
  // unfiltered.
  const uint8_t* pixel = data.data() + 1;
  // A tRNS chunk stores 16-bit samples in the same big-endian order as the image data, so the
  // bytes are copied as they stand.
  if (c.bitDepth == 16) return Bytes(pixel, pixel + (c.colorType == kGray ? 2 : 6));
  Bytes key;
  const unsigned samples = c.colorType == kGray ? 1 : 3;
  for (unsigned s = 0; s < samples; ++s) {
    // Below 8 bits the leftmost pixel sits in the high bits of the byte: at depth 2, 0xB4 >> 6
    // gives 2. The key takes two bytes a sample at any depth, hence the zero in front.
    const uint8_t value = c.bitDepth < 8 ? static_cast<uint8_t>(pixel[0] >> (8 - c.bitDepth)) : pixel[s];
    key.insert(key.end(), {0, value});
  }
  return key;
}

Bytes FileOf(const FormatCase& c, uint32_t seed = 1) {
  // The seed is passed by value, so the palette bytes below start from the same state as the image
  // data.
  const Bytes data = ImageData(c, seed);
  std::vector<Bytes> middle;
  if (c.colorType == kPalette) {
    // One entry for each value an index can take, so no random index falls outside the palette.
    const size_t entries = size_t{1} << c.bitDepth;
    Bytes plte, trns;
    for (size_t i = 0; i < entries * 3; ++i) plte.push_back(NextRandom(seed));
    // At depths 2 and 8 this is fewer alphas than entries (3 of 4, 129 of 256), so the entries
    // left without one are covered too.
    for (size_t i = 0; i < entries / 2 + 1; ++i) trns.push_back(NextRandom(seed));
    middle.push_back(Chunk("PLTE", plte));
    if (c.transparency) middle.push_back(Chunk("tRNS", trns));
  } else if (c.transparency) {
    // Colour chunks must come before IDAT here, since the streaming decoder skips those that
    // follow the image data.
    middle.push_back(Chunk("tRNS", KeyOf(c, data)));
  }
  middle.push_back(Chunk("IDAT", Zlib(data)));
  return PngFile(Ihdr(kWidth, kHeight, c.bitDepth, c.colorType), middle);
}

class PngRowDecoderFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PngRowDecoderFormat, RowsEqualTheWholeFileDecode) {
  const FormatCase& c = GetParam();
  const Bytes file = FileOf(c);
  RowLayout layout;
  const Bytes rows = StreamedRows(file, &layout);
  EXPECT_EQ(layout.width, kWidth);
  EXPECT_EQ(layout.height, kHeight);
  EXPECT_EQ(layout.channels, c.channels);
  // Samples of fewer than 8 bits come out as a whole byte each.
  EXPECT_EQ(layout.sampleBytes, c.bitDepth == 16 ? 2u : 1u);
  EXPECT_EQ(rows, WholeFileSamples(file, layout));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PngRowDecoderFormat,
    ::testing::Values(FormatCase{"Gray1", kGray, 1, false, 1}, FormatCase{"Gray2", kGray, 2, false, 1},
                      FormatCase{"Gray4", kGray, 4, false, 1}, FormatCase{"Gray8", kGray, 8, false, 1},
                      FormatCase{"Gray16", kGray, 16, false, 1}, FormatCase{"Gray2Key", kGray, 2, true, 2},
                      FormatCase{"Gray8Key", kGray, 8, true, 2}, FormatCase{"Gray16Key", kGray, 16, true, 2},
                      FormatCase{"Rgb8", kRgb, 8, false, 3}, FormatCase{"Rgb16", kRgb, 16, false, 3},
                      FormatCase{"Rgb8Key", kRgb, 8, true, 4}, FormatCase{"Rgb16Key", kRgb, 16, true, 4},
                      FormatCase{"Palette1", kPalette, 1, false, 3}, FormatCase{"Palette2", kPalette, 2, false, 3},
                      FormatCase{"Palette4", kPalette, 4, false, 3}, FormatCase{"Palette8", kPalette, 8, false, 3},
                      FormatCase{"Palette2Alpha", kPalette, 2, true, 4},
                      FormatCase{"Palette8Alpha", kPalette, 8, true, 4},
                      FormatCase{"GrayAlpha8", kGrayAlpha, 8, false, 2},
                      FormatCase{"GrayAlpha16", kGrayAlpha, 16, false, 2}, FormatCase{"Rgba8", kRgba, 8, false, 4},
                      FormatCase{"Rgba16", kRgba, 16, false, 4}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// Files whose chunks are laid out unusually, each decoding as the whole-file
// reader decodes it.
TEST(PngRowDecoder, UnusualChunkLayoutsDecodeAsTheWholeFile) {
  const Bytes rgb = ImageData({"", kRgb, 8, false, 3}, 5);
  const Bytes zlib = Zlib(rgb);
  std::vector<Bytes> split;
  // Pieces of 7 bytes cut the zlib stream at arbitrary places. The text chunk and the empty IDAT
  // after each piece must not end or disturb the inflating.
  for (size_t i = 0; i < zlib.size(); i += 7) {
    split.push_back(Chunk("IDAT", Bytes(zlib.begin() + static_cast<std::ptrdiff_t>(i),
                                        zlib.begin() + static_cast<std::ptrdiff_t>(std::min(zlib.size(), i + 7)))));
    split.push_back(Chunk("tEXt", {'k', 0, 'v'}));
    split.push_back(Chunk("IDAT", {}));
  }
  Bytes longPalette, manyAlphas;
  // More entries than an 8-bit index can reach, so the surplus must be accepted and ignored. The
  // 280 alphas also exceed 256 but stay below the 300 entries, as more alphas than entries is an
  // error.
  for (int i = 0; i < 300 * 3; ++i) longPalette.push_back(static_cast<uint8_t>(i * 7));
  for (int i = 0; i < 280; ++i) manyAlphas.push_back(static_cast<uint8_t>(i));
  const Bytes indexes = ImageData({"", kPalette, 8, false, 3}, 9);
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"image data in many small chunks with chunks between",
       PngFile(Ihdr(kWidth, kHeight, 8, kRgb), split)},
      {"palette of 300 entries, 280 alpha values",
       PngFile(Ihdr(kWidth, kHeight, 8, kPalette),
               {Chunk("PLTE", longPalette), Chunk("tRNS", manyAlphas), Chunk("IDAT", Zlib(indexes))})},
      {"zlib stream ending after the first row",
       PngFile(Ihdr(2, 3, 8, kGray), {Chunk("IDAT", Zlib(FilteredRows({{200, 100}})))})},
      {"PLTE in an RGB file", PngFile(Ihdr(kWidth, kHeight, 8, kRgb), {Chunk("PLTE", {1, 2, 3}), Chunk("IDAT", zlib)})},
  };
  for (const auto& c : cases) {
    RowLayout layout;
    const Bytes rows = StreamedRows(c.file, &layout);
    EXPECT_EQ(rows, WholeFileSamples(c.file, layout)) << c.name;
  }
}

// One large chunk of image data is read in pieces, never whole.
TEST(PngRowDecoder, ReadsALargeChunkInPieces) {
  constexpr uint32_t kSide = 300;
  Bytes data;
  uint32_t seed = 3;
  for (uint32_t y = 0; y < kSide; ++y) {
    data.push_back(0);
    for (uint32_t i = 0; i < kSide * 3; ++i) data.push_back(NextRandom(seed));
  }
  const Bytes file = PngFile(Ihdr(kSide, kSide, 8, kRgb), {Chunk("IDAT", Zlib(data, 0))});
  // Guards the test itself: only a chunk much longer than one block can show reading in pieces.
  // The limit is checked in StreamedRows.
  ASSERT_GT(file.size(), 8 * kZlibBlockSize);
  RowLayout layout;
  const Bytes rows = StreamedRows(file, &layout);
  EXPECT_EQ(rows, WholeFileSamples(file, layout));
}

class PngRowDecoderFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PngRowDecoderFailure, RaisesTheWholeFileReadersMessage) {
  std::string message;
  // Construction is inside the try along with the reading, as a file may fail in either. If
  // nothing is thrown the message stays empty and matches no entry of the table.
  try {
    MemoryStream stream = StreamOf(GetParam().file);
    PngRowDecoder decoder(stream);
    ReadAllRows(decoder);
  } catch (const Exception& e) {
    message = e.Message();
  }
  EXPECT_EQ(message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Files, PngRowDecoderFailure, ::testing::ValuesIn(PngReaderFailureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows already handed out cannot change: PLTE and tRNS after the image data
// are skipped, while a broken chunk there still fails the decode.
TEST(PngRowDecoder, ChunksAfterTheImageData) {
  const Bytes idat = Chunk("IDAT", Zlib(FilteredRows({{10, 20, 30}})));
  // The key equals the only pixel, so a decoder that applied it would report a fourth channel.
  const Bytes late = PngFile(Ihdr(1, 1, 8, kRgb), {idat, Chunk("tRNS", {0, 10, 0, 20, 0, 30})});
  RowLayout layout;
  EXPECT_EQ(StreamedRows(late, &layout), (Bytes{10, 20, 30}));
  EXPECT_EQ(layout.channels, 3u);

  Bytes broken = PngFile(Ihdr(1, 1, 8, kRgb), {idat, Chunk("tEXt", {'k', 0, 'v'})});
  // IEND is the last 12 bytes (length, code and CRC, no data), so the byte 13 from the end is the
  // last of the tEXt CRC.
  broken[broken.size() - 13] ^= 1;  // the tEXt chunk's CRC
  MemoryStream stream = StreamOf(broken);
  PngRowDecoder decoder(stream);
  Bytes row(3);
  // The only row is also the last, and reading it must go on through the remaining chunks, so the
  // bad CRC surfaces in this call.
  EXPECT_THROW(decoder.ReadRow(row.data()), PNGImageException);
}

// An interlaced file is told apart before its image data: no row comes on
// its own, and the same walk goes on to decode it whole, as the whole-file
// reader decodes it (in the layout that keeps its precision).
TEST(PngRowDecoder, InterlacedFileIsToldApartAndDecodedWholeByTheSameWalk) {
  const Bytes file = InterlacedGray(13, 9);
  MemoryStream stream = StreamOf(file);
  PngRowDecoder decoder(stream);
  EXPECT_TRUE(decoder.Interlaced());
  EXPECT_EQ(decoder.Layout().width, 13u);
  Bytes row(decoder.Layout().RowBytes());
  // The refused call must leave the decoder usable, because DecodeWhole continues on the same
  // object below.
  EXPECT_THROW(decoder.ReadRow(row.data()), std::logic_error);
  RasterImage raster;
  decoder.DecodeWhole(raster);
  // The walk has to end exactly behind IEND, with the whole file consumed.
  EXPECT_EQ(stream.Position(), static_cast<int64_t>(file.size()));
  MemoryStream again = StreamOf(file);
  RasterPngReader reader;
  reader.SetDescriptionFromFile(true);
  RasterImage whole;
  reader.ReadImage(&again, whole);
  EXPECT_EQ(raster.DataDescription().Format, RawImageFormat::fmtGray);
  EXPECT_EQ(raster.DataDescription().Depth, whole.DataDescription().Depth);
  ASSERT_EQ(raster.Width(), 13);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 13; ++x) EXPECT_TRUE(SameColor(raster.GetColor(x, y), whole.GetColor(x, y))) << x << ", " << y;
}

class PngSuiteRows : public ::testing::TestWithParam<std::string> {};

// Each PngSuite file streams to the whole-file reader's pixels, or fails
// with its message; interlaced files say so.
TEST_P(PngSuiteRows, StreamAsTheWholeFileDecodes) {
  if (GetParam().empty()) GTEST_SKIP() << "PngSuite not found in " << SharedDir() << "/pngsuite";
  const Bytes file = FileBytes(GetParam());
  std::string wholeError;
  std::unique_ptr<MemoryImage> whole;
  // The whole-file result is collected first: either an image or its error message, for the
  // streaming decoder to match.
  try {
    whole = ReadPng(file);
  } catch (const Exception& e) {
    wholeError = e.Message();
  }
  try {
    MemoryStream stream = StreamOf(file);
    PngRowDecoder decoder(stream);
    if (decoder.Interlaced()) {
      // The interlace method is the last IHDR byte: 8 bytes of signature, 8 of chunk length and
      // code, then 12 of the fields before it.
      EXPECT_EQ(file[8 + 8 + 12], 1) << "the header's interlace method";
      return;
    }
    const Bytes rows = ReadAllRows(decoder);
    // Reaching this point means that streaming succeeded, so a failed whole-file read is a
    // mismatch; stopping here also avoids dereferencing null.
    ASSERT_NE(whole, nullptr) << "the whole-file reader failed: " << wholeError;
    EXPECT_EQ(rows, SamplesOf(*whole, decoder.Layout()));
  } catch (const Exception& e) {
    // If the whole-file reader succeeded, wholeError is empty and a streaming failure is reported
    // here.
    EXPECT_EQ(e.Message(), wholeError);
  }
}

std::vector<std::string> SuiteOrPlaceholder() {
  std::vector<std::string> files = PngSuiteFiles();
  // The empty name keeps the suite from having no tests at all; its one test then shows as
  // skipped.
  if (files.empty()) files.push_back("");
  return files;
}

INSTANTIATE_TEST_SUITE_P(PngSuite, PngSuiteRows, ::testing::ValuesIn(SuiteOrPlaceholder()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // Test names may not contain slashes or dots, so the bare file stem is
                           // used.
                           return info.param.empty() ? std::string("absent")
                                                     : std::filesystem::path(info.param).stem().string();
                         });

}  // namespace
}  // namespace talvik::testing
