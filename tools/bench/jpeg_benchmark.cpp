// Decoding and encoding of a 12-megapixel photo-like JPEG (4000 x 3000,
// quality 90, 4:2:0) on the main road: the reader into a raster store in the
// screen's layout, the writer from one. For scale, LibjpegDecodeOnly is the
// library's own decoding into one row buffer, and StoreFirstTouch what
// sizing the destination store and writing each of its pages once costs
// (fresh pages of a 48 MB buffer), which every decode pays on top.
//
// Set TALVIK_JPEG_BENCH_SAMPLE to a path to get the sample file there, e.g.
// to time `djpeg -dct int` on the same bytes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "codecs/jpeg/jpeg_reader.h"
#include "codecs/jpeg/jpeg_writer.h"
#include "imaging/bitmap_layouts.h"
#include "imaging/file_stream.h"
#include "imaging/memory_stream.h"
#include "imaging/raster_image.h"

namespace talvik {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kSampleQuality = 90;

// Broad gradients, mid-sized waves and per-pixel grain in each channel, so
// that the file's entropy is close to a camera photo's.
uint8_t PhotoSample(int x, int y, int channel, uint32_t& grain) {
  grain = grain * 1664525u + 1013904223u;
  const double broad = 110.0 + 70.0 * std::sin((x + 700.0 * channel) / 900.0) * std::cos(y / 700.0);
  const double waves = 25.0 * std::sin(x / (23.0 + 7 * channel) + y / 37.0) * std::sin(y / 19.0 - x / 53.0);
  const double noise = static_cast<double>(grain >> 27) - 15.5;
  return static_cast<uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, broad + waves + noise))));
}

RasterImage& PhotoImage() {
  static RasterImage* image = [] {
    auto* store = new RasterImage;
    store->SetDescription(WithSize(DeviceDescription(0, 0), kWidth, kHeight));
    const DirectPixelLayout& layout = *store->DirectLayout();
    uint32_t grain = 1;
    for (int y = 0; y < kHeight; ++y) {
      uint8_t* pixel = store->ScanLine(y);
      for (int x = 0; x < kWidth; ++x, pixel += layout.bytesPerPixel) {
        pixel[layout.red] = PhotoSample(x, y, 0, grain);
        pixel[layout.green] = PhotoSample(x, y, 1, grain);
        pixel[layout.blue] = PhotoSample(x, y, 2, grain);
        pixel[layout.alpha] = 0xFF;
      }
    }
    return store;
  }();
  return *image;
}

const std::vector<uint8_t>& PhotoFile() {
  static const std::vector<uint8_t> file = [] {
    MemoryStream stream;
    JpegWriter writer;
    writer.SetQuality(kSampleQuality);
    writer.WriteImage(&stream, &PhotoImage());
    if (const char* path = std::getenv("TALVIK_JPEG_BENCH_SAMPLE")) {
      FileStream out(path, FileMode::Create);
      out.WriteBuffer(stream.Memory(), static_cast<size_t>(stream.Size()));
    }
    return stream.Bytes();
  }();
  return file;
}

void DecodeToScreenLayout(benchmark::State& state) {
  MemoryStream stream;
  stream.Assign(PhotoFile().data(), PhotoFile().size());
  for (auto _ : state) {
    RasterImage image;
    image.SetDescription(DeviceDescription(0, 0));
    JpegReader reader;
    reader.SetSpeedMode(static_cast<JpegSpeed>(state.range(0)));
    stream.SetPosition(0);
    reader.ReadImage(&stream, image);
    benchmark::DoNotOptimize(image.ScanLine(kHeight - 1));
  }
  state.SetLabel(state.range(0) == 0 ? "Accurate" : "Fast");
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void LibjpegDecodeOnly(benchmark::State& state) {
  const std::vector<uint8_t>& file = PhotoFile();
  std::vector<JSAMPLE> row(static_cast<size_t>(kWidth) * 3);
  for (auto _ : state) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    JSAMPROW rows[1] = {row.data()};
    while (info.output_scanline < info.output_height) jpeg_read_scanlines(&info, rows, 1);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    benchmark::DoNotOptimize(row.data());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void StoreFirstTouch(benchmark::State& state) {
  constexpr int kPageBytes = 4096;
  for (auto _ : state) {
    RasterImage image;
    image.SetDescription(DeviceDescription(0, 0));
    image.SetSize(kWidth, kHeight);
    const int bytesPerLine = static_cast<int>(image.ScanLine(1) - image.ScanLine(0));
    for (int y = 0; y < kHeight; ++y)
      for (int offset = 0; offset < bytesPerLine; offset += kPageBytes) image.ScanLine(y)[offset] = 1;
    benchmark::DoNotOptimize(image.ScanLine(kHeight - 1));
  }
}

void EncodeFromScreenLayout(benchmark::State& state) {
  RasterImage& image = PhotoImage();
  MemoryStream stream;
  for (auto _ : state) {
    JpegWriter writer;
    writer.WriteImage(&stream, &image);
    benchmark::DoNotOptimize(stream.Memory());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

BENCHMARK(DecodeToScreenLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LibjpegDecodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(StoreFirstTouch)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeFromScreenLayout)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace talvik
