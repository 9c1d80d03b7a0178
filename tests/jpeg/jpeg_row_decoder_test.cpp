// The streaming JPEG decoder against the whole-image reader and against
// libjpeg's own scaled decoding, its EXIF orientation, and its failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "codecs/jpeg/jpeg_constants.h"
#include "codecs/jpeg/jpeg_row_decoder.h"
#include "jpeg_file_kinds.h"
#include "jpeg_test_support.h"
#include "tests/support/row_samples.h"

namespace talvik::testing {
namespace {

constexpr int kWidth = 45;
constexpr int kHeight = 31;
// Shares of a file's bytes, in percent.
constexpr int kWholeFile = 100;
constexpr int kCutShort = 60;

// A stream that is not a memory stream and remembers the largest read asked of it.
class WatchedStream : public PlainStream {
public:
  using PlainStream::PlainStream;
  size_t Read(void* buffer, size_t count) override {
    largestRead = std::max(largestRead, count);
    return PlainStream::Read(buffer, count);
  }
  size_t largestRead = 0;
};

Bytes StreamedRows(const Bytes& file, unsigned denominator = 1) {
  WatchedStream stream(file);
  JpegRowDecoder decoder(stream);
  decoder.SetScaleDenominator(denominator);
  Bytes rows = ReadAllRows(decoder);
  EXPECT_LE(stream.largestRead, kJpegStreamBlockSize) << "the file is read in blocks";
  return rows;
}

// What the whole-image reader decodes (as the picture drives it), in the
// channels the streaming decoder gives.
Bytes WholeImageSamples(const Bytes& file, const RowLayout& layout) {
  JpegReader reader;
  reader.SetSpeedMode(JpegSpeed::Accurate);
  MemoryImage image;
  ReadJpeg(reader, file, image);
  EXPECT_EQ(image.Width(), static_cast<int>(layout.width));
  EXPECT_EQ(image.Height(), static_cast<int>(layout.height));
  return SamplesOf(image, layout);
}

RowLayout LayoutOf(const Bytes& file) {
  MemoryStream stream = StreamOf(file);
  return JpegRowDecoder(stream).Layout();
}

// A file kind, cut to a share of its bytes.
struct FileCase {
  JpegFileKind kind;
  int keepPercent = kWholeFile;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.kind.name << (c.keepPercent < kWholeFile ? "CutShort" : ""); }

Bytes FileOf(const FileCase& c) {
  Bytes file = JpegFileOfKind(c.kind, kWidth, kHeight);
  file.resize(file.size() * c.keepPercent / kWholeFile);
  return file;
}

class JpegRowDecoderFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(JpegRowDecoderFile, RowsEqualTheWholeImageDecode) {
  const Bytes file = FileOf(GetParam());
  const RowLayout layout = LayoutOf(file);
  EXPECT_EQ(layout.channels, GetParam().kind.components == 1 ? 1u : 3u);
  EXPECT_EQ(layout.sampleBytes, 1u);
  EXPECT_EQ(StreamedRows(file), WholeImageSamples(file, layout));
}

// libjpeg's CMYK samples as the decoder converts them.
Bytes AsDecoderSamples(const Samples& samples) {
  if (samples.components != 4) return samples.data;
  Bytes rgb;
  for (size_t i = 0; i < samples.data.size(); i += 4) {
    const RgbSamples s = CmykToSamples(samples.data[i], samples.data[i + 1], samples.data[i + 2], samples.data[i + 3]);
    rgb.insert(rgb.end(), {s.red, s.green, s.blue});
  }
  return rgb;
}

// Each scale against libjpeg's own scaled decode of the same file.
TEST_P(JpegRowDecoderFile, ScaledRowsEqualLibjpegsScaledDecode) {
  const Bytes file = FileOf(GetParam());
  for (unsigned denominator : {1u, 2u, 4u, 8u}) {
    const Samples expected = DecompressWithLibjpeg(file, {.scaleDenominator = denominator});
    const JpegScaledSize size = JpegRowDecoder::ScaledSize(kWidth, kHeight, denominator);
    EXPECT_EQ(size.width, static_cast<uint32_t>(expected.width)) << "1/" << denominator;
    EXPECT_EQ(size.height, static_cast<uint32_t>(expected.height)) << "1/" << denominator;
    EXPECT_EQ(StreamedRows(file, denominator), AsDecoderSamples(expected)) << "1/" << denominator;
  }
}

std::vector<FileCase> FileCases() {
  std::vector<FileCase> cases;
  for (const JpegFileKind& kind : kJpegFileKinds) cases.push_back({kind});
  cases.push_back({kJpegYCbCr, kCutShort});
  cases.push_back({kJpegYCbCrProgressive, kCutShort});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, JpegRowDecoderFile, ::testing::ValuesIn(FileCases()),
                         [](const ::testing::TestParamInfo<FileCase>& info) { return ::testing::PrintToString(info.param); });

// A large file at 1/8 against the scaled decode, so that the reduced-size
// block transforms see many blocks and the rounding of odd sizes shows.
TEST(JpegRowDecoder, LargeOddSizedFileAtEveryScale) {
  const Bytes file = CompressWithLibjpeg(SyntheticSamples(1001, 203, 3, 7));
  for (unsigned denominator : {2u, 4u, 8u})
    EXPECT_EQ(StreamedRows(file, denominator), DecompressWithLibjpeg(file, {.scaleDenominator = denominator}).data)
        << "1/" << denominator;
}

Bytes FileWithMarkers(std::vector<ExtraMarker> markers) {
  CompressOptions options;
  options.markers = std::move(markers);
  return CompressWithLibjpeg(SyntheticSamples(16, 8, 3), options);
}

int OrientationOf(const Bytes& file) {
  MemoryStream stream = StreamOf(file);
  return JpegRowDecoder(stream).Orientation();
}

// Files written by libjpeg with an APP1 EXIF marker of each orientation, in
// both byte orders, behind an APP1 block of other data; a later EXIF marker
// does not count.
TEST(JpegRowDecoder, ReadsEveryExifOrientation) {
  const ExtraMarker xmp{JPEG_APP0 + 1, {'h', 't', 't', 'p', ':', '/', '/', 0}};
  const ExtraMarker later{JPEG_APP0 + 1, ExifOrientationPayload(3)};
  for (uint16_t orientation = 1; orientation <= 8; ++orientation)
    for (bool bigEndian : {false, true}) {
      const ExtraMarker exif{JPEG_APP0 + 1, ExifOrientationPayload(orientation, bigEndian)};
      EXPECT_EQ(OrientationOf(FileWithMarkers({xmp, exif, later})), orientation) << "big-endian " << bigEndian;
    }
}

// Without EXIF, with EXIF in another marker, or with a damaged block the
// picture counts as stored; the rows are unaffected.
TEST(JpegRowDecoder, MissingOrDamagedExifCountsAsStored) {
  const Bytes whole = ExifOrientationPayload(6);
  const std::vector<std::vector<ExtraMarker>> cases = {
      {},
      {{JPEG_APP0 + 2, whole}},
      {{JPEG_APP0 + 1, Bytes(whole.begin(), whole.begin() + 20)}},
      {{JPEG_APP0 + 1, ExifPayload(false, {{kExifOrientationTag, kExifShort, 1, 0xFFFF}})}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Bytes file = FileWithMarkers(cases[i]);
    EXPECT_EQ(OrientationOf(file), 1) << "case " << i;
    EXPECT_EQ(StreamedRows(file), WholeImageSamples(file, LayoutOf(file))) << "case " << i;
  }
}

TEST(JpegRowDecoder, RefusesWhatTheWholeImageReaderRefuses) {
  const Bytes file = CompressWithLibjpeg(SyntheticSamples(16, 16, 3));
  struct Case {
    const char* name;
    Bytes bytes;
    std::string message;
  };
  const Case cases[] = {
      {"empty", {}, "Wrong image format"},
      {"not a JPEG", {'G', 'I', 'F', '8'}, "Wrong image format"},
      {"start marker only", {0xFF, 0xD8}, "JPEG error"},
      {"twelve bits", WithPrecision(file, 12), "JPEG error"},
      {"beyond the raster limit", WithFrameSize(file, 65000, 65000), "Image too large (65000 x 65000)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MessageOf([&] {
                MemoryStream stream = StreamOf(c.bytes);
                JpegRowDecoder decoder(stream);
                ReadAllRows(decoder);
              }),
              c.message)
        << c.name;
    EXPECT_EQ(MessageOf([&] {
                JpegReader reader;
                MemoryImage image;
                ReadJpeg(reader, c.bytes, image);
              }),
              c.message)
        << c.name << " (whole-image reader)";
  }
}

TEST(JpegRowDecoder, ScaleIsChosenBeforeTheFirstRow) {
  const Bytes file = CompressWithLibjpeg(SyntheticSamples(40, 20, 3));
  MemoryStream stream = StreamOf(file);
  JpegRowDecoder decoder(stream);
  EXPECT_EQ(decoder.FileWidth(), 40u);
  EXPECT_THROW(decoder.SetScaleDenominator(3), std::invalid_argument);
  decoder.SetScaleDenominator(4);
  EXPECT_EQ(decoder.Layout().width, 10u);
  EXPECT_EQ(decoder.Layout().height, 5u);
  Bytes row(decoder.Layout().RowBytes());
  decoder.ReadRow(row.data());
  EXPECT_THROW(decoder.SetScaleDenominator(1), std::logic_error);
}

}  // namespace
}  // namespace talvik::testing
