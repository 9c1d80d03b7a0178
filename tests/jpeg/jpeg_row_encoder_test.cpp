// What thumbnails' JPEG files are made of (EncodeSettings::fewestBytes):
// Huffman tables fitted to the image, the sharing of colour samples asked
// for, progressive scans, and one channel for grey pictures, read back
// with libjpeg itself.
#include <gtest/gtest.h>

#include <ostream>

#include "codecs/jpeg/jpeg_row_encoder.h"
#include "imaging/memory_stream.h"
#include "tests/support/jpeg_fixtures.h"

namespace talvik::testing {
namespace {

constexpr int kWidth = 61;
constexpr int kHeight = 45;

Bytes Encode(const EncodeSettings& settings, const Samples& samples) {
  JpegRowEncoder encoder(settings);
  MemoryStream out;
  const RowLayout layout{static_cast<uint32_t>(samples.width), static_cast<uint32_t>(samples.height),
                         static_cast<uint32_t>(samples.components), 1};
  encoder.Start(EncoderInput{layout}, out);
  for (uint32_t y = 0; y < layout.height; ++y) encoder.WriteRow(samples.data.data() + y * layout.RowBytes());
  encoder.Finish();
  return out.Bytes();
}

EncodeSettings Thumbnail(int quality = kDefaultQuality, ChromaSubsampling subsampling = ChromaSubsampling::Auto) {
  EncodeSettings settings;
  settings.fewestBytes = true;
  settings.quality = quality;
  settings.subsampling = subsampling;
  return settings;
}

// What a file's frame header and scans say.
struct Frame {
  int components = 0;
  int lumaHorizontal = 0;
  int lumaVertical = 0;
  bool progressive = false;
};

Frame FrameOf(const Bytes& file) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&info, TRUE);
  const Frame frame{info.num_components, info.comp_info[0].h_samp_factor, info.comp_info[0].v_samp_factor,
                    info.progressive_mode != 0};
  jpeg_destroy_decompress(&info);
  return frame;
}

// The samples through one colour compression of the thumbnails' settings
// at the default quality, with nothing held back.
Bytes CompressedInColour(const Samples& samples) {
  MemoryStream out;
  JpegCompressionSettings settings;
  settings.width = static_cast<uint32_t>(samples.width);
  settings.height = static_cast<uint32_t>(samples.height);
  settings.quality = kDefaultQuality;
  settings.optimizeCoding = true;
  JpegCompression compression(out, settings);
  compression.Start();
  for (int y = 0; y < samples.height; ++y)
    compression.WriteRow(samples.data.data() + static_cast<size_t>(y) * samples.width * 3);
  compression.Finish();
  return out.Bytes();
}

// Samples whose every pixel is grey: red, green and blue equal.
Samples GreyInColour(const Samples& grey) {
  Samples colour{grey.width, grey.height, 3, {}};
  for (uint8_t level : grey.data) colour.data.insert(colour.data.end(), 3, level);
  return colour;
}

TEST(JpegThumbnailEncoding, FittedTablesKeepThePixelsInFewerBytes) {
  for (const int components : {1, 3}) {
    const Samples samples = SyntheticSamples(kWidth, kHeight, components);
    EncodeSettings standard = Thumbnail();
    standard.fewestBytes = false;
    standard.grayscale = components == 1;
    const Bytes plain = Encode(standard, samples);
    const Bytes fitted = Encode(Thumbnail(kDefaultQuality, ChromaSubsampling::Sub420), samples);
    SCOPED_TRACE(components);
    EXPECT_EQ(FrameOf(fitted).components, components);
    EXPECT_LT(fitted.size(), plain.size());
    EXPECT_EQ(DecompressWithLibjpeg(fitted).data, DecompressWithLibjpeg(plain).data);
  }
}

// Beyond the working-memory bound of the coefficients the library would
// hold, the rows stream under the standard tables: the file is the plain one.
TEST(JpegThumbnailEncoding, LargePicturesStreamWithTheStandardTables) {
  constexpr int kLargeWidth = 4096;
  const int height = static_cast<int>(kMostFittedCoefficientBytes / (3 * kLargeWidth)) + 16;
  const Samples samples = SyntheticSamples(kLargeWidth, height, 3);
  EncodeSettings standard = Thumbnail(kDefaultQuality, ChromaSubsampling::Sub420);
  standard.fewestBytes = false;
  EXPECT_EQ(Encode(Thumbnail(kDefaultQuality, ChromaSubsampling::Sub420), samples), Encode(standard, samples));
}

struct SubsamplingCase {
  const char* name;
  int quality;
  ChromaSubsampling subsampling;
  int horizontal;
  int vertical;
};

void PrintTo(const SubsamplingCase& c, std::ostream* os) { *os << c.name; }

class JpegSubsampling : public ::testing::TestWithParam<SubsamplingCase> {};

TEST_P(JpegSubsampling, FactorsReadBackFromTheFile) {
  const SubsamplingCase& c = GetParam();
  const Frame frame = FrameOf(Encode(Thumbnail(c.quality, c.subsampling), SyntheticSamples(kWidth, kHeight, 3)));
  EXPECT_EQ(frame.components, 3);
  EXPECT_EQ(frame.lumaHorizontal, c.horizontal);
  EXPECT_EQ(frame.lumaVertical, c.vertical);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, JpegSubsampling,
    ::testing::Values(SubsamplingCase{"AutoBelow90Halves", 89, ChromaSubsampling::Auto, 2, 2},
                      SubsamplingCase{"AutoFrom90KeepsAll", 90, ChromaSubsampling::Auto, 1, 1},
                      SubsamplingCase{"Sub420", 95, ChromaSubsampling::Sub420, 2, 2},
                      SubsamplingCase{"Sub422", 75, ChromaSubsampling::Sub422, 2, 1},
                      SubsamplingCase{"Sub444", 50, ChromaSubsampling::Sub444, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JpegThumbnailEncoding, ProgressiveFileDecodesToTheSequentialFilesPixels) {
  const Samples samples = SyntheticSamples(kWidth, kHeight, 3);
  EncodeSettings progressive = Thumbnail();
  progressive.progressive = true;
  const Bytes file = Encode(progressive, samples);
  EXPECT_TRUE(FrameOf(file).progressive);
  EXPECT_FALSE(FrameOf(Encode(Thumbnail(), samples)).progressive);
  EXPECT_EQ(DecompressWithLibjpeg(file).data, DecompressWithLibjpeg(Encode(Thumbnail(), samples)).data);
}

TEST(JpegThumbnailEncoding, GreyPicturesTakeOneChannel) {
  const Samples grey = SyntheticSamples(kWidth, kHeight, 1);
  const Bytes fromGreyRows = Encode(Thumbnail(), grey);
  EXPECT_EQ(FrameOf(fromGreyRows).components, 1);
  // The levels of the three-channel file the window writes, in one channel.
  const Bytes colour = DecompressWithLibjpeg(Encode(EncodeSettings{}, grey)).data;
  Bytes red;
  for (size_t i = 0; i < colour.size(); i += 3) red.push_back(colour[i]);
  EXPECT_EQ(DecompressWithLibjpeg(fromGreyRows).data, red);
  // Stored in colour but grey in every pixel: the same file as from grey rows.
  EXPECT_EQ(Encode(Thumbnail(), GreyInColour(grey)), fromGreyRows);
}

TEST(JpegThumbnailEncoding, OneColouredPixelAnywhereKeepsColour) {
  const Samples grey = GreyInColour(SyntheticSamples(kWidth, kHeight, 1));
  const size_t lastPixel = grey.data.size() - 3;
  for (const size_t pixel : {size_t{0}, size_t{kWidth * 3 * 20}, lastPixel}) {
    Samples tinted = grey;
    tinted.data[pixel] ^= 0x10;
    const Bytes file = Encode(Thumbnail(), tinted);
    SCOPED_TRACE(pixel);
    EXPECT_EQ(FrameOf(file).components, 3);
    // The rows held as grey before the colour came are written as they were.
    EXPECT_EQ(file, CompressedInColour(tinted));
  }
}

}  // namespace
}  // namespace talvik::testing
