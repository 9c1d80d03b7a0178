// Rows move through GetRow / SetRow (and the store's direct byte access);
// the files and rasters they give equal those of pixel-by-pixel access.
#include <gtest/gtest.h>

#include <ostream>

#include <cstring>

#include "codecs/png/png_raster_description.h"
#include "codecs/png/png_reader.h"
#include "codecs/png/png_writer.h"
#include "imaging/raster_image.h"
#include "png_test_support.h"

namespace talvik::test {
namespace {

// A raster store that refuses the row shortcuts: every row goes pixel by pixel.
class PerPixelRaster : public RasterImage {
protected:
  void StoreRow(int y, const Rgba16* colors) override { AbstractImage::StoreRow(y, colors); }
  void FetchRow(int y, Rgba16* colors) override { AbstractImage::FetchRow(y, colors); }
};

RawImageDescription FileLayout(uint8_t colorType, uint8_t bitDepth) {
  PngHeader header;
  header.ColorType = colorType;
  header.BitDepth = bitDepth;
  return PngRasterDescription(header, false);
}

struct LayoutCase {
  const char* name;
  RawImageDescription description;
};

// Test parameters print as their name in test listings.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }


std::vector<LayoutCase> Layouts() {
  return {{"Bgr24", Desc24BGR},       {"Bgra32", Desc32BGRA},          {"Bgr24In32", FileLayout(2, 8)},
          {"Rgb48", FileLayout(2, 16)}, {"Rgba64", FileLayout(6, 16)}, {"Gray16Alpha", FileLayout(4, 16)}};
}

Rgba16 Pattern(int x, int y) {
  return MakeColor(static_cast<uint16_t>(x * 0x1357 + y), static_cast<uint16_t>(0xFFFF - y * 0x0F0F),
                   static_cast<uint16_t>(x * y * 0x0321), static_cast<uint16_t>((x + y) % 3 == 0 ? 0 : 0x8000 + x));
}

void Fill(RasterImage& image, const RawImageDescription& description) {
  image.SetDescription(WithSize(description, 13, 7));
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x) image.SetColor(x, y, Pattern(x, y));
}

Bytes Pixels(const RasterImage& image) { return Bytes(image.Raw().Data, image.Raw().Data + image.Raw().DataSize); }

class PngFastPath : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PngFastPath, WriterRowsEqualPerPixelReads) {
  RasterImage rows;
  PerPixelRaster pixels;
  Fill(rows, GetParam().description);
  Fill(pixels, GetParam().description);
  ASSERT_EQ(Pixels(rows), Pixels(pixels));
  for (bool palette : {false, true}) {
    RasterPngWriter writer;
    writer.Initialize(rows);
    writer.AlphaOutput = true;
    writer.PaletteOutput = palette;
    MemoryStream a, b;
    writer.WriteImage(&a, &rows);
    writer.WriteImage(&b, &pixels);
    EXPECT_EQ(a.Bytes(), b.Bytes()) << (palette ? "palette" : "samples");
  }
}

TEST_P(PngFastPath, ReaderRowsEqualPerPixelStores) {
  MemoryImage source;
  source.SetSize(13, 7);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x) source.SetColor(x, y, Pattern(x, y));
  PngWriter writer;
  writer.AlphaOutput = true;
  MemoryStream file;
  writer.WriteImage(&file, &source);
  RasterImage rows;
  PerPixelRaster pixels;
  rows.SetDescription(GetParam().description);
  pixels.SetDescription(GetParam().description);
  PngReader reader;
  file.SetPosition(0);
  reader.ReadImage(&file, rows);
  file.SetPosition(0);
  reader.ReadImage(&file, pixels);
  EXPECT_EQ(Pixels(rows), Pixels(pixels));
}

INSTANTIATE_TEST_SUITE_P(Layouts, PngFastPath, ::testing::ValuesIn(Layouts()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvik::test
