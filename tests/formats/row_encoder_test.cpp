// Each format's row encoder gives the bytes its whole-image writer gives
// for the same pixels in the layout the window's picture would hold them
// in: the two share the format's encoding core.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "codecs/format_registry.h"
#include "codecs/png/png_writer.h"
#include "imaging/bitmap_layouts.h"
#include "imaging/memory_stream.h"
#include "tests/support/encoded_rows.h"

namespace talvik::testing {
namespace {

using Writer = std::function<void(const FormatDescription&, RasterImage&, const EncodeSettings&, Stream&)>;

void WindowWriter(const FormatDescription& format, RasterImage& raster, const EncodeSettings& settings, Stream& out) {
  PictureCodecOf(format)->write(out, raster, settings);
}

// PNG results made from rows are compressed the way thumbnails always were:
// adaptive filters and run-length deflate.
void CompactPngWriter(const FormatDescription&, RasterImage& raster, const EncodeSettings&, Stream& out) {
  RasterPngWriter writer;
  writer.AdaptiveFilters = true;
  writer.DeflateStrategy = DeflateStrategy::dsRunLength;
  writer.Initialize(raster);
  writer.WriteImage(&out, &raster);
}

constexpr uint32_t kGrey = qfGray | qfMask;
constexpr uint32_t kRgb = qfRGB | qfMask;
constexpr uint32_t kRgba = qfRGB | qfAlpha | qfMask;

struct EncoderCase {
  const char* name;
  const char* format;
  uint32_t channels;
  bool opaque;          // the rows' alpha is 255 and the encoder is told so
  uint32_t rasterFlags;  // the window's raster for the same pixels
  EncodeSettings settings;
  Writer reference = WindowWriter;
};

void PrintTo(const EncoderCase& c, std::ostream* os) { *os << c.name; }

EncodeSettings Jpeg(int quality, bool progressive, bool grayscale) {
  EncodeSettings settings;
  settings.quality = quality;
  settings.progressive = progressive;
  settings.grayscale = grayscale;
  return settings;
}

const EncoderCase kCases[] = {
    {"BmpRgb", "BMP", 3, false, kRgb, {}},
    {"BmpRgba", "BMP", 4, false, kRgba, {}},
    {"BmpOpaqueRgba", "BMP", 4, true, kRgba, {}},
    {"BmpGreyHasATableOfItsLevels", "BMP", 1, false, kGrey, {}},
    {"PngRgb", "PNG", 3, false, kRgb, {}, CompactPngWriter},
    {"PngRgba", "PNG", 4, false, kRgba, {}, CompactPngWriter},
    {"PngOpaqueRgbaIsRgb", "PNG", 4, true, kRgba, {}, CompactPngWriter},
    {"PngGreyIsIndexed", "PNG", 1, false, kGrey, {}, CompactPngWriter},
    {"JpegRgb", "JPEG", 3, false, kRgb, Jpeg(75, false, false)},
    {"JpegRgbProgressive", "JPEG", 3, false, kRgb, Jpeg(90, true, false)},
    {"JpegGreyInColour", "JPEG", 1, false, kGrey, Jpeg(75, false, false)},
    {"JpegRgbAsGrey", "JPEG", 3, false, kRgb, Jpeg(60, false, true)},
};

class RowEncoder : public ::testing::TestWithParam<EncoderCase> {};

TEST_P(RowEncoder, GivesTheWholeImageWritersBytes) {
  const EncoderCase& c = GetParam();
  const FormatDescription* format = FormatNamed(c.format);
  if (format == nullptr) GTEST_SKIP() << c.format << " is not in this build";
  // Odd sizes: rows that need padding, blocks cut at the edges.
  const RowLayout layout{37, 23, c.channels, 1};
  std::vector<uint8_t> rows = PictureRows(layout);
  if (c.opaque)
    for (size_t alpha = layout.channels - 1; alpha < rows.size(); alpha += layout.channels) rows[alpha] = 255;

  RasterImage raster;
  FillRaster(raster, QueryDescription(c.rasterFlags, 0, 0), layout, rows);
  MemoryStream reference;
  c.reference(*format, raster, c.settings, reference);
  EXPECT_EQ(EncodeRows(*format, c.settings, layout, rows, c.opaque), reference.Bytes());
}

INSTANTIATE_TEST_SUITE_P(Formats, RowEncoder, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvik::testing
