// Speed of the resampler on thumbnail-sized work: a source of photo size
// brought to 800 x 533, per filter and per layout, on one thread. Each run
// includes computing the weights and allocating the working rows, as every
// thumbnail does; source and target rows stay in memory, as they would in a
// decoder's and an encoder's buffers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "imaging/resample/filter_names.h"
#include "imaging/resample/resample_kernels.h"
#include "imaging/resample/row_resampler.h"

namespace talvik {
namespace {

constexpr uint32_t kTargetWidth = 800;
constexpr uint32_t kTargetHeight = 533;

// A smooth pattern with some noise, so that no value is special.
std::vector<uint8_t> PhotoLike(const RowLayout& layout) {
  std::vector<uint8_t> pixels(layout.RowBytes() * layout.height);
  uint32_t noise = 1;
  for (size_t i = 0; i < pixels.size(); ++i) {
    noise = noise * 1103515245u + 12345u;
    pixels[i] = static_cast<uint8_t>(i / 97 + (noise >> 28));
  }
  return pixels;
}

// Arguments: source width, height, channels, sample bytes, filter, 1 for
// the kernels for the widest vectors the processor has (0 for the portable
// ones), and 1 for linear light.
void Resample(benchmark::State& state) {
  RowLayout layout;
  layout.width = static_cast<uint32_t>(state.range(0));
  layout.height = static_cast<uint32_t>(state.range(1));
  layout.channels = static_cast<uint32_t>(state.range(2));
  layout.sampleBytes = static_cast<uint32_t>(state.range(3));
  const auto filter = static_cast<ResampleFilter>(state.range(4));
  SetWideResampleKernelsEnabled(state.range(5) != 0);
  const ResampleOptions options{.linearLight = state.range(6) != 0};
  const std::vector<uint8_t> source = PhotoLike(layout);
  std::vector<uint8_t> target(ResampledLayout(layout, kTargetWidth, kTargetHeight).RowBytes() * kTargetHeight);
  for (auto _ : state) {
    RowResampler resampler(layout, kTargetWidth, kTargetHeight, filter, options);
    resampler.Run(source.data(), target.data());
    benchmark::DoNotOptimize(target.data());
  }
  SetWideResampleKernelsEnabled(true);
  state.SetLabel(std::string(FilterName(filter)) +
                 (state.range(5) != 0 && WideResampleKernelsAvailable() ? ", wide" : "") +
                 (options.linearLight ? ", linear" : ""));
  state.SetItemsProcessed(state.iterations() * layout.width * layout.height);
}

constexpr int64_t kLanczos3 = static_cast<int64_t>(ResampleFilter::Lanczos3);

void PhotoSizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"w", "h", "channels", "bytes", "filter", "wide", "linear"});
  // The targets: RGB, 8-bit, Lanczos-3, from half and full photo size, with
  // and without the wide kernels, in stored and in linear light.
  for (int64_t linear : {0, 1})
    for (int64_t wide : {1, 0}) {
      benchmark->Args({1200, 800, 3, 1, kLanczos3, wide, linear});
      benchmark->Args({2400, 1600, 3, 1, kLanczos3, wide, linear});
    }
  // Every filter from full size.
  for (int64_t filter = 0; filter < kLanczos3; ++filter) benchmark->Args({2400, 1600, 3, 1, filter, 1, 0});
  // Other layouts, Lanczos-3, in stored and in linear light.
  for (int64_t linear : {0, 1}) {
    benchmark->Args({2400, 1600, 1, 1, kLanczos3, 1, linear});
    benchmark->Args({2400, 1600, 2, 1, kLanczos3, 1, linear});
    benchmark->Args({2400, 1600, 4, 1, kLanczos3, 1, linear});
    benchmark->Args({2400, 1600, 3, 2, kLanczos3, 1, linear});
  }
  // Enlarging.
  benchmark->Args({400, 267, 3, 1, kLanczos3, 1, 0});
}

// With --benchmark_repetitions, the fastest run: on a machine shared with
// other work it is the best estimate of the undisturbed time.
double Fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

BENCHMARK(Resample)->Apply(PhotoSizes)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

}  // namespace
}  // namespace talvik
