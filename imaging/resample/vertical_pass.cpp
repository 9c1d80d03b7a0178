#include "imaging/resample/vertical_pass.h"

#include "imaging/resample/float4.h"

namespace talvik {

void FilterVertically(const float* const* rows, const float* weights, uint32_t taps, float* target, size_t count) {
  constexpr size_t kQuads = kVerticalBlockFloats / 4;
  for (size_t start = 0; start < count; start += kVerticalBlockFloats) {
    // Sums of one block stay in registers while every row is added.
    Float4 sums[kQuads] = {};
    for (uint32_t k = 0; k < taps; ++k) {
      const Float4 weight = SplatFloat4(weights[k]);
      const float* row = rows[k] + start;
      for (size_t q = 0; q < kQuads; ++q) sums[q] += weight * LoadFloat4(row + 4 * q);
    }
    for (size_t q = 0; q < kQuads; ++q) StoreFloat4(target + start + 4 * q, sums[q]);
  }
}

}  // namespace talvik
