// Rows move through GetRow / SetRow and the store's direct byte access; the
// files and rasters they give equal those of the per-pixel path, which the
// same work takes with the fast paths switched off.
#include <gtest/gtest.h>

#include <ostream>

#include "codecs/png/png_raster_description.h"
#include "codecs/png/png_reader.h"
#include "codecs/png/png_writer.h"
#include "imaging/raster_image.h"
#include "png_test_support.h"
#include "tests/support/fast_paths_off.h"
#include "tests/support/raster_bytes.h"

namespace talvik::testing {
namespace {

constexpr int kWidth = 13;
constexpr int kHeight = 7;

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

void Fill(AbstractImage& image) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) image.SetColor(x, y, Pattern(x, y));
}

// The files the reader cases read: 8-bit RGB and RGBA rows take the direct
// copy into byte layouts; 16-bit rows go through colours.
struct FileCase {
  const char* name;
  bool words;
  bool alpha;
};
constexpr FileCase kFiles[] = {{"Rgb8", false, false}, {"Rgba8", false, true}, {"Rgba16", true, true}};

Bytes PatternFile(const FileCase& kind) {
  MemoryImage source;
  source.SetSize(kWidth, kHeight);
  Fill(source);
  PngWriter writer;
  writer.WordSamples = kind.words;
  writer.AlphaOutput = kind.alpha;
  MemoryStream file;
  writer.WriteImage(&file, &source);
  return file.Bytes();
}

Bytes ReadInto(const RawImageDescription& layout, const Bytes& file) {
  RasterImage image;
  image.SetDescription(layout);
  MemoryStream stream = StreamOf(file);
  PngReader reader;
  reader.ReadImage(&stream, image);
  return RasterBytes(image);
}

class PngFastPath : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PngFastPath, WriterRowsEqualPerPixelReads) {
  RasterImage image;
  image.SetDescription(WithSize(GetParam().description, kWidth, kHeight));
  Fill(image);
  for (bool palette : {false, true}) {
    RasterPngWriter writer;
    writer.Initialize(image);
    writer.AlphaOutput = true;
    writer.PaletteOutput = palette;
    const auto write = [&] {
      MemoryStream file;
      writer.WriteImage(&file, &image);
      return file.Bytes();
    };
    EXPECT_EQ(write(), WithFastPathsOff(write)) << (palette ? "palette" : "samples");
  }
}

TEST_P(PngFastPath, ReaderRowsEqualPerPixelStores) {
  for (const FileCase& kind : kFiles) {
    const Bytes file = PatternFile(kind);
    const RawImageDescription& layout = GetParam().description;
    EXPECT_EQ(ReadInto(layout, file), WithFastPathsOff([&] { return ReadInto(layout, file); })) << kind.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PngFastPath, ::testing::ValuesIn(Layouts()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvik::testing
