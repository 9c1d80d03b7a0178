#include "imaging/resample/weight_table.h"

#include <algorithm>
#include <cmath>

#include "imaging/resample/centre_sample.h"

namespace talvik {
namespace {

// Where target pixel i looks in the source, before the table's common tap
// count is known.
struct Window {
  double centre = 0;
  int64_t lo = 0;  // first source pixel within the support, inside the image
  int64_t hi = 0;  // last one
};

struct Geometry {
  ResampleFilter filter;
  uint32_t sourceSize;
  uint32_t targetSize;
  double factor;  // kernel stretch: 1 when enlarging
  double radius;  // support in source pixels

  Geometry(ResampleFilter f, uint32_t source, uint32_t target)
      : filter(f),
        sourceSize(source),
        targetSize(target),
        factor(std::max(1.0, static_cast<double>(source) / target)),
        radius(FilterSupport(f) * factor) {}

  Window WindowOf(uint32_t i) const {
    Window w;
    if (filter == ResampleFilter::Nearest) {
      w.lo = w.hi = CentreSampleIndex(i, sourceSize, targetSize);
      return w;
    }
    w.centre = (i + 0.5) * sourceSize / targetSize - 0.5;
    // Every kernel but the box is zero at both edges of its support, the box
    // at its right edge only: pixels exactly there are left out.
    const bool leftEdgeIn = filter == ResampleFilter::Box;
    const double lo = leftEdgeIn ? std::ceil(w.centre - radius) : std::floor(w.centre - radius) + 1;
    const double hi = std::ceil(w.centre + radius) - 1;
    w.lo = std::max<int64_t>(0, static_cast<int64_t>(lo));
    w.hi = std::min<int64_t>(sourceSize - int64_t{1}, static_cast<int64_t>(hi));
    return w;
  }
};

// `kernel` has room for the window's taps.
void FillWeights(const Geometry& geometry, const Window& window, uint32_t first, double* kernel, float* weights) {
  if (geometry.filter == ResampleFilter::Nearest) {
    weights[window.lo - first] = 1.0f;
    return;
  }
  const size_t count = static_cast<size_t>(window.hi - window.lo + 1);
  double sum = 0;
  for (size_t k = 0; k < count; ++k) {
    kernel[k] = FilterKernel(geometry.filter, (static_cast<double>(window.lo + k) - window.centre) / geometry.factor);
    sum += kernel[k];
  }
  // The sum is positive for every kernel here: the taps within a pixel of the
  // centre are always inside the image and outweigh any negative lobes.
  for (size_t k = 0; k < count; ++k) weights[window.lo - first + k] = static_cast<float>(kernel[k] / sum);
}

}  // namespace

uint32_t TapBound(ResampleFilter filter, uint32_t sourceSize, uint32_t targetSize) {
  if (filter == ResampleFilter::Nearest) return 1;
  const Geometry geometry(filter, sourceSize, targetSize);
  // A window [c - r, c + r] holds at most floor(2r) + 1 whole pixels; one more
  // for rounding.
  const double bound = std::floor(2.0 * geometry.radius) + 2.0;
  return bound >= sourceSize ? sourceSize : static_cast<uint32_t>(bound);
}

WeightTable ComputeWeightTable(ResampleFilter filter, uint32_t sourceSize, uint32_t targetSize) {
  const Geometry geometry(filter, sourceSize, targetSize);
  WeightTable table;
  for (uint32_t i = 0; i < targetSize; ++i) {
    const Window window = geometry.WindowOf(i);
    table.taps = std::max(table.taps, static_cast<uint32_t>(window.hi - window.lo + 1));
  }
  table.first.resize(targetSize);
  table.weights.assign(size_t{targetSize} * table.taps, 0.0f);
  std::vector<double> kernel(table.taps);
  for (uint32_t i = 0; i < targetSize; ++i) {
    const Window window = geometry.WindowOf(i);
    table.first[i] = std::min(static_cast<uint32_t>(window.lo), sourceSize - table.taps);
    FillWeights(geometry, window, table.first[i], kernel.data(), table.weights.data() + size_t{i} * table.taps);
  }
  return table;
}

}  // namespace talvik
