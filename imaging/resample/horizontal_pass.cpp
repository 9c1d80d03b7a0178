#include "imaging/resample/horizontal_pass.h"

#include <cstddef>

#include "imaging/resample/float4.h"
#include "imaging/resample/layout_dispatch.h"
#include "imaging/resample/row_group.h"

namespace talvik {
namespace {

template <int Channels>
void FilterGroup(const float* group, const WeightTable& table, float* const* rows) {
  constexpr uint32_t kRows = GroupRows(Channels);
  constexpr uint32_t kFloats = GroupPixelFloats(Channels);
  constexpr uint32_t kQuads = kFloats / 4;
  static_assert(kFloats % 4 == 0, "a pixel of a group fills whole Float4s");

  const uint32_t taps = table.taps;
  const size_t width = table.first.size();
  for (size_t x = 0; x < width; ++x) {
    const float* weights = table.WeightsOf(static_cast<uint32_t>(x));
    const float* pixels = group + size_t{table.first[x]} * kFloats;
    Float4 sums[kQuads] = {};
    for (uint32_t k = 0; k < taps; ++k, pixels += kFloats) {
      const Float4 weight = SplatFloat4(weights[k]);
      for (uint32_t q = 0; q < kQuads; ++q) sums[q] += weight * LoadFloat4(pixels + 4 * q);
    }
    float values[kFloats];
    for (uint32_t q = 0; q < kQuads; ++q) StoreFloat4(values + 4 * q, sums[q]);
    for (uint32_t r = 0; r < kRows; ++r)
      for (int c = 0; c < Channels; ++c) rows[r][x * Channels + c] = values[r * Channels + c];
  }
}

}  // namespace

GroupFilter ChooseGroupFilter(uint32_t channels) {
  return WithChannels<float>(channels, []<typename, int Channels>() -> GroupFilter { return &FilterGroup<Channels>; });
}

}  // namespace talvik
