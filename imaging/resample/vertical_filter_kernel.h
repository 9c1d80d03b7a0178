// The vertical pass: filtered rows added, weighted, to a target row. Local
// to each file that includes it, as float_vector.h explains.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/resample/float_vector.h"
#include "imaging/resample/resample_kernels.h"

namespace talvik {
namespace {

template <typename Vector>
void AccumulateVertically(const float* const* rows, const float* weights, uint32_t taps, float* target,
                          size_t count) {
  constexpr size_t kVectors = kVerticalBlockFloats / kLanes<Vector>;
  for (size_t start = 0; start < count; start += kVerticalBlockFloats) {
    // Sums of one block stay in registers while every row is added.
    Vector sums[kVectors];
    for (size_t v = 0; v < kVectors; ++v) sums[v] = LoadVector<Vector>(target + start + v * kLanes<Vector>);
    for (uint32_t k = 0; k < taps; ++k) {
      const Vector w = SplatVector<Vector>(weights[k]);
      const float* row = rows[k] + start;
      for (size_t v = 0; v < kVectors; ++v) sums[v] += w * LoadVector<Vector>(row + v * kLanes<Vector>);
    }
    for (size_t v = 0; v < kVectors; ++v) StoreVector(target + start + v * kLanes<Vector>, sums[v]);
  }
}

}  // namespace
}  // namespace talvik
