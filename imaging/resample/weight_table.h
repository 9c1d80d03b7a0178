// The filter weights of one pass (horizontal or vertical), computed once for
// every target column or row.
//
// Convention (the reference resampler in the tests follows it too):
// - Target pixel i has its centre at source position
//   s = (i + 0.5) * sourceSize / targetSize - 0.5, in pixel-centre coordinates.
// - When shrinking, the kernel is stretched by factor = sourceSize / targetSize:
//   source pixel j weighs kernel((j - s) / factor), and the support grows by
//   the same factor. When enlarging, factor is 1.
// - Source pixels outside the image are dropped (no edge extension), and the
//   weights of the remaining ones are divided by their sum, so they sum to 1.
// - Nearest weighs only CentreSampleIndex(i) (weight 1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/resample/resample_filter.h"

namespace talvik {

struct WeightTable {
  // Every target pixel reads `taps` consecutive source pixels; those beyond
  // its own support weigh 0. first[i] + taps never exceeds the source size.
  uint32_t taps = 0;
  std::vector<uint32_t> first;
  std::vector<float> weights;  // taps per target pixel, target after target

  const float* WeightsOf(uint32_t target) const { return weights.data() + size_t{target} * taps; }
};

// At least the `taps` that ComputeWeightTable gives for these sizes, found
// without building the table, so that callers can bound memory first.
uint32_t TapBound(ResampleFilter filter, uint32_t sourceSize, uint32_t targetSize);

// Both sizes at least 1. Holds targetSize * taps weights: callers check
// TapBound against their memory budget before calling.
WeightTable ComputeWeightTable(ResampleFilter filter, uint32_t sourceSize, uint32_t targetSize);

}  // namespace talvik
