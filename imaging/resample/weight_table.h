// The filter weights of one pass (horizontal or vertical): computed target by
// target where they are needed, or as a whole table.
//
// Convention (the reference resampler in the tests follows it too):
// - Target pixel i has its centre at source position
//   s = (i + 0.5) * sourceSize / targetSize - 0.5, in pixel-centre coordinates.
// - When shrinking, the kernel is stretched by factor = sourceSize / targetSize:
//   source pixel j weighs kernel((j - s) / factor), and the support grows by
//   the same factor. When enlarging, factor is 1.
// - Source pixels outside the image are dropped (no edge extension), and the
//   weights of the remaining ones are divided by their sum, so they sum to 1.
// - Nearest weighs only CentreSampleIndex(i) (weight 1), and so does the box
//   while enlarging: the source pixel whose half-open cell holds the centre.
//   While shrinking, the box weighs the source pixels whose centres lie in
//   the target's half-open cell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/resample/resample_filter.h"

namespace talvik {

// The weights of one pass, target by target. Every target pixel reads
// Taps() consecutive source pixels from First(i); those beyond its own
// support weigh 0. Where they take at most kSharedAxisWeightBytes, the
// weights and kernel sums of a filter and pair of sizes are computed once
// and shared by every pass for them in the process (the files of one
// geometry); others are computed as they are asked for. Both give the same
// floats.
class AxisWeights {
 public:
  // Both sizes at least 1. Finds the common tap count: one look at every
  // target's window.
  AxisWeights(ResampleFilter filter, uint32_t sourceSize, uint32_t targetSize);

  static constexpr uint64_t kSharedAxisWeightBytes = uint64_t{1} << 20;
  // The most bytes the shared weights of all sizes keep at once: the oldest
  // are let go first (passes that hold them keep them).
  static constexpr uint64_t kAllSharedAxisWeightBytes = uint64_t{4} << 20;

  uint32_t SourceSize() const { return sourceSize_; }
  uint32_t TargetSize() const { return targetSize_; }
  uint32_t Taps() const { return taps_; }
  // First(i) + Taps() never exceeds the source size; First never decreases.
  uint32_t First(uint32_t target) const;
  // The sum of the kernel over the target's window, which its weights are
  // divided by (1 for Nearest).
  double KernelSum(uint32_t target) const;
  // The weights of source pixels from..from + count - 1 for the target (0
  // outside its support), given its KernelSum.
  void Fill(uint32_t target, double kernelSum, int64_t from, uint32_t count, float* weights) const;

 private:
  // The source pixels within the target's support, inside the image.
  struct Window {
    double centre = 0;
    int64_t lo = 0;
    int64_t hi = 0;
  };
  Window WindowOf(uint32_t target) const;
  bool Shrinking() const { return sourceSize_ > targetSize_; }
  double KernelAt(const Window& window, int64_t source) const;

  // Every target's weights (Taps() from First) and kernel sum.
  struct Table {
    std::vector<float> weights;
    std::vector<double> sums;
  };
  Table ComputeTable() const;
  static std::shared_ptr<const Table> SharedTable(const AxisWeights& axis);

  ResampleFilter filter_;
  uint32_t sourceSize_;
  uint32_t targetSize_;
  double factor_;  // kernel stretch: 1 when enlarging
  double radius_;  // support in source pixels
  uint32_t taps_ = 0;
  std::shared_ptr<const Table> table_;  // null: computed as asked for
};

struct WeightTable {
  // Every target pixel reads `taps` consecutive source pixels; those beyond
  // its own support weigh 0. first[i] + taps never exceeds the source size.
  uint32_t taps = 0;
  std::vector<uint32_t> first;
  std::vector<float> weights;  // taps per target pixel, target after target

  const float* WeightsOf(uint32_t target) const { return weights.data() + size_t{target} * taps; }
};

// At least the `taps` that AxisWeights gives for these sizes, found without
// looking at every target, so that callers can bound memory first.
uint32_t TapBound(ResampleFilter filter, uint32_t sourceSize, uint32_t targetSize);

// The weights of every target of AxisWeights as one table: targetSize * taps
// weights, so callers check TapBound against their memory budget first.
WeightTable ComputeWeightTable(ResampleFilter filter, uint32_t sourceSize, uint32_t targetSize);

}  // namespace talvik
