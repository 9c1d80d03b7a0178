/*
 * Builds small test pictures from colour functions and writes each one to disk as a BMP or PNG
 * variant. AllSourceKinds pairs a name with a write function. Calling that function goes through
 * Bmp or Png, which set up a writer, have SourceImage paint a picture in memory and hand both to
 * SaveSource. Nothing is written while the list is built.
 */
#include "tests/road/source_files.h"

#include "codecs/bmp/bmp_writer.h"
#include "codecs/png/png_writer.h"
#include "imaging/file_stream.h"

namespace talvik::testing {

namespace fs = std::filesystem;

namespace {

// value in 0..range mapped onto `levels` evenly spaced 8-bit values.
uint16_t Quantise(int value, int range, int levels) {
  // One level leaves a single value, and the division by levels - 1 below would be by zero.
  if (levels <= 1) return 0;
  const int level = value * levels / (range + 1);
  // The division comes before the factor 257, so the result is a whole byte repeated in both
  // halves. With range 23 and 5 levels, value 10 gives level 2, then 127, then 32639; value 23
  // gives level 4 and 65535.
  return static_cast<uint16_t>(level * 255 / (levels - 1) * 257);
}

void Bmp(const fs::path& path, uint8_t depth, const ColorAt& color) {
  BmpWriter writer;
  writer.SetColorDepth(depth);
  SaveSource(writer, *SourceImage(color), path);
}

void Png(const fs::path& path, bool gray, bool palette, bool words, bool alpha, const ColorAt& color) {
  PngWriter writer;
  writer.GrayOutput = gray;
  writer.PaletteOutput = palette;
  writer.WordSamples = words;
  writer.AlphaOutput = alpha;
  SaveSource(writer, *SourceImage(color), path);
}

Rgba16 GrayRamp(int x, int y) {
  const uint16_t g = static_cast<uint16_t>(((x * 9 + y * 5) % 256) * 257);
  return MakeColor(g, g, g);
}

// Exactly two colours come out, so one bit per pixel can hold the picture.
Rgba16 TwoColors(int x, int y) { return (x + y) % 3 == 0 ? ColorWhite : MakeColor(0, 0, 0x8080); }

Rgba16 WithAlpha(int x, int y) {
  Rgba16 c = RampColor(x, y, 256);
  // With 24 columns x * 11 ends at 253, so alpha rises from 0 without wrapping and does not reach
  // full opacity.
  c.alpha = static_cast<uint16_t>(((x * 11) % 256) * 257);
  return c;
}

}  // namespace

std::unique_ptr<MemoryImage> SourceImage(const ColorAt& color) {
  auto image = std::make_unique<MemoryImage>(kSourceWidth, kSourceHeight);
  for (int y = 0; y < kSourceHeight; ++y)
    for (int x = 0; x < kSourceWidth; ++x) image->SetColor(x, y, color(x, y));
  return image;
}

void SaveSource(ImageWriter& writer, AbstractImage& image, const fs::path& path) {
  FileStream file(path, FileMode::Create);
  writer.WriteImage(&file, &image);
  file.Close();
}

Rgba16 RampColor(int x, int y, int levels) {
  return MakeColor(Quantise(x, kSourceWidth - 1, levels), Quantise(y, kSourceHeight - 1, levels),
                   Quantise(x + y, kSourceWidth + kSourceHeight - 2, levels));
}

std::vector<SourceKind> AllSourceKinds() {
  // The level count is captured by value because the returned function is called after this one
  // has ended.
  const auto ramp = [](int levels) { return [levels](int x, int y) { return RampColor(x, y, levels); }; };
  // The level counts keep the colours within what each depth can index: 2 levels give at most 8
  // colours for 4 bits, 5 give at most 125 for 8 bits, and 4 give at most 64 for the PNG palette.
  // The 32 levels match channels of five bits.
  std::vector<SourceKind> kinds = {
      {"bmp1", "bmp", false, [](const fs::path& p) { Bmp(p, 1, TwoColors); }},
      {"bmp4", "bmp", false, [=](const fs::path& p) { Bmp(p, 4, ramp(2)); }},
      {"bmp8", "bmp", false, [=](const fs::path& p) { Bmp(p, 8, ramp(5)); }},
      {"bmp15", "bmp", false, [=](const fs::path& p) { Bmp(p, 15, ramp(32)); }},
      {"bmp16", "bmp", false, [=](const fs::path& p) { Bmp(p, 16, ramp(32)); }},
      {"bmp24", "bmp", false, [=](const fs::path& p) { Bmp(p, 24, ramp(256)); }},
      {"bmp32", "bmp", false, [](const fs::path& p) { Bmp(p, 32, WithAlpha); }},
      {"pnggray8", "png", false, [](const fs::path& p) { Png(p, true, false, false, false, GrayRamp); }},
      {"pnggray16", "png", false, [](const fs::path& p) { Png(p, true, false, true, false, GrayRamp); }},
      {"pngrgb8", "png", false, [=](const fs::path& p) { Png(p, false, false, false, false, ramp(256)); }},
      {"pngrgb16", "png", false, [=](const fs::path& p) { Png(p, false, false, true, false, ramp(256)); }},
      {"pngpalette", "png", false, [=](const fs::path& p) { Png(p, false, true, false, false, ramp(4)); }},
      {"pngrgba", "png", false, [](const fs::path& p) { Png(p, false, false, false, true, WithAlpha); }},
      {"pnggrayalpha", "png", false, [](const fs::path& p) { Png(p, true, false, false, true, WithAlpha); }},
  };
  AddJpegKinds(kinds);
  return kinds;
}

}  // namespace talvik::testing
