// Store and fetch of a 4000 x 3000 raster, pixel by pixel through the checked
// image model and row by row through the row path, in the 24- and 32-bit
// standard layouts.
#include <benchmark/benchmark.h>

#include <vector>

#include "imaging/raster_image.h"

namespace talvik {
namespace {

// With kHeight this makes 12,000,000 pixels for one pass of a timed loop.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Chooses the 32-bit layout for any number but 24; the registrations below pass just 24 and 32.
const RawImageDescription& LayoutFor(int64_t bits) { return bits == 24 ? Desc24BGR : Desc32BGRA; }

std::vector<Rgba16> TestRow() {
  std::vector<Rgba16> row(kWidth);
  // The casts keep the low 16 bits, so the channels wrap at different columns: at x = 3999 red is
  // 67983 - 65536 = 2447.
  for (int x = 0; x < kWidth; ++x)
    row[x] = MakeColor(static_cast<uint16_t>(x * 17), static_cast<uint16_t>(x * 31), static_cast<uint16_t>(x * 7),
                       static_cast<uint16_t>(x * 3));
  return row;
}

// The raster and the source row are set up before the timed loop, so the time covers the stores
// alone.
void SetPixels(benchmark::State& state) {
  RasterImage image;
  image.SetDescription(WithSize(LayoutFor(state.range(0)), kWidth, kHeight));
  const std::vector<Rgba16> row = TestRow();
  for (auto _ : state)
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) image.SetColor(x, y, row[x]);
  // iterations() is 64 bits wide and comes first, so the product does not overflow int; 179 passes
  // would already exceed 2^31.
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void GetPixels(benchmark::State& state) {
  RasterImage image;
  image.SetDescription(WithSize(LayoutFor(state.range(0)), kWidth, kHeight));
  for (auto _ : state) {
    // Summing one channel gives each read a use, and DoNotOptimize then keeps the compiler from
    // dropping the loop. Unsigned overflow wraps, which does no harm here.
    uint32_t sum = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) sum += image.GetColor(x, y).green;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void SetRows(benchmark::State& state) {
  RasterImage image;
  image.SetDescription(WithSize(LayoutFor(state.range(0)), kWidth, kHeight));
  const std::vector<Rgba16> row = TestRow();
  for (auto _ : state)
    for (int y = 0; y < kHeight; ++y) image.SetRow(y, row.data());
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void GetRows(benchmark::State& state) {
  RasterImage image;
  image.SetDescription(WithSize(LayoutFor(state.range(0)), kWidth, kHeight));
  std::vector<Rgba16> row(kWidth);
  for (auto _ : state)
    for (int y = 0; y < kHeight; ++y) {
      image.GetRow(y, row.data());
      // Marks the row's address as used, once per row.
      benchmark::DoNotOptimize(row.data());
    }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

BENCHMARK(SetPixels)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(GetPixels)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(SetRows)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(GetRows)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace talvik
