// The horizontal pass over a row group (see resample_kernels.h), and its
// results into the rows of the window. Local to each file that includes it,
// as float_vector.h explains.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/resample/float_vector.h"
#include "imaging/resample/pixel_copy_kernel.h"
#include "imaging/resample/resample_kernels.h"

namespace talvik {
namespace {

template <typename Vector, int Channels>
void FilterGroup(const float* group, const WeightView& weights, float* filtered, uint32_t continued) {
  constexpr uint32_t kFloats = GroupPixelFloats(Channels);
  constexpr uint32_t kVectors = kFloats / kLanes<Vector>;
  static_assert(kFloats % kLanes<Vector> == 0, "a pixel of a group fills whole vectors");

  const uint32_t taps = weights.taps;
  for (size_t x = 0; x < weights.targets; ++x, filtered += kFloats) {
    const float* weight = weights.weights + x * taps;
    const float* pixels = group + size_t{weights.first[x]} * kFloats;
    // The sums of one target pixel in every row of the group stay in
    // registers while the taps are added.
    Vector sums[kVectors] = {};
    if (x < continued)
      for (uint32_t v = 0; v < kVectors; ++v) sums[v] = LoadVector<Vector>(filtered + v * kLanes<Vector>);
    for (uint32_t k = 0; k < taps; ++k, pixels += kFloats) {
      const Vector w = SplatVector<Vector>(weight[k]);
      for (uint32_t v = 0; v < kVectors; ++v) sums[v] += w * LoadVector<Vector>(pixels + v * kLanes<Vector>);
    }
    for (uint32_t v = 0; v < kVectors; ++v) StoreVector(filtered + v * kLanes<Vector>, sums[v]);
  }
}

// Copies row r < count of every filtered pixel to rows[r]. `filtered` and
// every row have room for one float more than they hold, where the fourth
// float of a three-channel pixel may land. Tile by tile, so that the
// filtered pixels of a tile stay in the first-level cache while every row
// takes its part.
template <int Channels>
void UnpackGroup(const float* filtered, uint32_t width, uint32_t count, float* const* rows) {
  constexpr uint32_t kFloats = GroupPixelFloats(Channels);
  for (uint32_t start = 0; start < width; start += kTilePixels) {
    const uint32_t pixels = width - start < kTilePixels ? width - start : kTilePixels;
    const float* tile = filtered + size_t{start} * kFloats;
    for (uint32_t r = 0; r < count; ++r)
      CopyPixels<Channels, false>(tile + r * Channels, kFloats, rows[r] + size_t{start} * Channels, Channels, pixels);
  }
}

}  // namespace
}  // namespace talvik
