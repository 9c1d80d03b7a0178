// Speed of the PNG reader and writer on a photo-sized image, through the row
// path and, for comparison, with the fast paths switched off, where the store
// takes pixels one at a time.
#include <benchmark/benchmark.h>

#include "codecs/png/png_filters.h"
#include "codecs/png/png_reader.h"
#include "codecs/png/png_writer.h"
#include "imaging/memory_stream.h"
#include "imaging/raster_image.h"
#include "tests/support/fast_paths_off.h"

namespace talvik {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A smooth image with some noise: compresses like a photo, not like a flat field.
void FillPhoto(RasterImage& image, const RawImageDescription& description, int colors) {
  image.SetDescription(WithSize(description, kWidth, kHeight));
  uint32_t noise = 1;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      noise = noise * 1103515245u + 12345u;
      // Adds 0 to 15 of noise, wraps to `colors` steps and spreads them over 16 bits. With 6
      // colours a step is 10922 and the top level 54610; with 256 a step is 255 and the top 65025.
      // All channels of a pixel share one noise value.
      const auto level = [&](int v) { return static_cast<uint16_t>(((v + (noise >> 28)) % colors) * (0xFFFF / colors)); };
      image.SetColor(x, y, MakeColor(level(x / 4), level(y / 3), level((x + y) / 5), level(x ^ y)));
    }
}

// Rows written with the Paeth filter, as encoders that pick filters often do.
class PaethPngWriter : public RasterPngWriter {
protected:
  // Paeth predicts from the left, upper and upper-left bytes, so the reader has to undo the rows
  // byte by byte from decoded neighbours.
  uint8_t ChooseRowFilter(const uint8_t*, const uint8_t*, size_t) override { return png::kFilterPaeth; }
};

template <typename Writer = RasterPngWriter>
MemoryStream Encode(RasterImage& image, bool palette) {
  Writer writer;
  writer.Initialize(image);
  writer.PaletteOutput = palette;
  MemoryStream stream;
  writer.WriteImage(&stream, &image);
  return stream;
}

template <typename Writer = RasterPngWriter>
void ReadBench(benchmark::State& state, const RawImageDescription& description, bool palette) {
  RasterImage source;
  // Six levels in each of red, green and blue make at most 216 colours, which fit a PNG palette of
  // 256 entries.
  FillPhoto(source, description, palette ? 6 : 256);
  // Filling and encoding happen once, ahead of the loop, and are not part of the measured time.
  MemoryStream file = Encode<Writer>(source, palette);
  for (auto _ : state) {
    RasterImage image;
    RasterPngReader reader;
    reader.SetDescriptionFromFile(true);
    // Reading moves the stream's position, so each pass has to start again from the beginning of
    // the file.
    file.SetPosition(0);
    reader.ReadImage(&file, image);
    benchmark::DoNotOptimize(image.Raw().Data);
  }
  // An item is a pixel, 786432 per pass, so the reported rate is pixels per second.
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void WriteBench(benchmark::State& state, const RawImageDescription& description, bool palette) {
  RasterImage image;
  FillPhoto(image, description, palette ? 6 : 256);
  for (auto _ : state) {
    // Each pass makes a new writer and an empty stream, so their setup and the stream's growth are
    // measured too.
    MemoryStream stream = Encode(image, palette);
    benchmark::DoNotOptimize(stream.Memory());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_ReadRgb8(benchmark::State& s) { ReadBench(s, Desc24BGR, false); }
// The switch covers the whole benchmark, preparation included, but just the loop is timed, so the
// result compares directly with BM_ReadRgb8.
void BM_ReadRgb8PerPixel(benchmark::State& s) { testing::WithFastPathsOff([&] { ReadBench(s, Desc24BGR, false); }); }
// The same pixels as BM_ReadRgb8 in a differently filtered file; the difference in time comes from
// the filter and the compressed data it leads to.
void BM_ReadRgb8Paeth(benchmark::State& s) { ReadBench<PaethPngWriter>(s, Desc24BGR, false); }
void BM_ReadRgba8(benchmark::State& s) { ReadBench(s, Desc32BGRA, false); }
void BM_ReadPalette(benchmark::State& s) { ReadBench(s, Desc24BGR, true); }
void BM_WriteRgb8(benchmark::State& s) { WriteBench(s, Desc24BGR, false); }
void BM_WriteRgb8PerPixel(benchmark::State& s) { testing::WithFastPathsOff([&] { WriteBench(s, Desc24BGR, false); }); }
void BM_WriteRgba8(benchmark::State& s) { WriteBench(s, Desc32BGRA, false); }
void BM_WritePalette(benchmark::State& s) { WriteBench(s, Desc24BGR, true); }

// The unit affects how times are printed, not how long a benchmark runs.
BENCHMARK(BM_ReadRgb8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRgb8PerPixel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRgb8Paeth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRgba8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPalette)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRgb8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRgb8PerPixel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRgba8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePalette)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace talvik
