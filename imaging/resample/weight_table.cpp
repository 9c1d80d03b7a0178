#include "imaging/resample/weight_table.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <tuple>

#include "imaging/fast_paths.h"
#include "imaging/resample/centre_sample.h"

namespace talvik {
namespace {

double Factor(uint32_t sourceSize, uint32_t targetSize) {
  return std::max(1.0, static_cast<double>(sourceSize) / targetSize);
}

}  // namespace

AxisWeights::AxisWeights(ResampleFilter filter, uint32_t sourceSize, uint32_t targetSize)
    : filter_(filter),
      sourceSize_(sourceSize),
      targetSize_(targetSize),
      factor_(Factor(sourceSize, targetSize)),
      radius_(FilterSupport(filter) * factor_) {
  for (uint32_t i = 0; i < targetSize; ++i) {
    const Window window = WindowOf(i);
    taps_ = std::max(taps_, static_cast<uint32_t>(window.hi - window.lo + 1));
  }
  const uint64_t tableBytes = uint64_t{targetSize} * (uint64_t{taps_} * sizeof(float) + sizeof(double));
  if (FastPathsEnabled() && tableBytes <= kSharedAxisWeightBytes) table_ = SharedTable(*this);
}

AxisWeights::Table AxisWeights::ComputeTable() const {
  Table table;
  table.sums.resize(targetSize_);
  table.weights.resize(size_t{targetSize_} * taps_);
  for (uint32_t i = 0; i < targetSize_; ++i) {
    table.sums[i] = KernelSum(i);
    Fill(i, table.sums[i], First(i), taps_, table.weights.data() + size_t{i} * taps_);
  }
  return table;
}

// The tables made so far, newest last, within kAllSharedAxisWeightBytes.
std::shared_ptr<const AxisWeights::Table> AxisWeights::SharedTable(const AxisWeights& axis) {
  using Key = std::tuple<ResampleFilter, uint32_t, uint32_t>;
  struct Kept {
    Key key;
    uint64_t bytes;
    std::shared_ptr<const Table> table;
  };
  static std::mutex mutex;
  static std::deque<Kept> kept;
  static uint64_t keptBytes = 0;
  const Key key{axis.filter_, axis.sourceSize_, axis.targetSize_};
  {
    std::lock_guard lock(mutex);
    for (const Kept& entry : kept)
      if (entry.key == key) return entry.table;
  }
  // Made outside the lock: two passes may make the same table at once, and
  // both get the same floats.
  auto table = std::make_shared<const Table>(axis.ComputeTable());
  const uint64_t bytes = table->weights.size() * sizeof(float) + table->sums.size() * sizeof(double);
  std::lock_guard lock(mutex);
  while (!kept.empty() && keptBytes + bytes > kAllSharedAxisWeightBytes) {
    keptBytes -= kept.front().bytes;
    kept.pop_front();
  }
  kept.push_back({key, bytes, table});
  keptBytes += bytes;
  return table;
}

AxisWeights::Window AxisWeights::WindowOf(uint32_t target) const {
  Window w;
  if (filter_ == ResampleFilter::Nearest) {
    w.lo = w.hi = CentreSampleIndex(target, sourceSize_, targetSize_);
    return w;
  }
  w.centre = (target + 0.5) * sourceSize_ / targetSize_ - 0.5;
  // Every kernel but the box is zero at both edges of its support, and
  // pixels exactly there are left out. The box keeps one edge (see
  // KernelAt): its left one while shrinking, its right one while enlarging.
  const bool box = filter_ == ResampleFilter::Box;
  const bool leftEdgeIn = box && Shrinking();
  const bool rightEdgeIn = box && !Shrinking();
  const double lo = leftEdgeIn ? std::ceil(w.centre - radius_) : std::floor(w.centre - radius_) + 1;
  const double hi = rightEdgeIn ? std::floor(w.centre + radius_) : std::ceil(w.centre + radius_) - 1;
  w.lo = std::max<int64_t>(0, static_cast<int64_t>(lo));
  w.hi = std::min<int64_t>(sourceSize_ - int64_t{1}, static_cast<int64_t>(hi));
  return w;
}

uint32_t AxisWeights::First(uint32_t target) const {
  return std::min(static_cast<uint32_t>(WindowOf(target).lo), sourceSize_ - taps_);
}

// The box averages, while shrinking, the source pixels whose centres lie in
// the half-open cell [k, k + 1) of the result pixel; while enlarging, a
// result pixel takes the source pixel whose half-open cell holds its
// centre, as the centre sampling does. A centre on a boundary thus goes to
// the pixel on its right either way.
double AxisWeights::KernelAt(const Window& window, int64_t source) const {
  const double x = (static_cast<double>(source) - window.centre) / factor_;
  return FilterKernel(filter_, filter_ == ResampleFilter::Box && !Shrinking() ? -x : x);
}

double AxisWeights::KernelSum(uint32_t target) const {
  if (table_) return table_->sums[target];
  if (filter_ == ResampleFilter::Nearest) return 1.0;
  const Window window = WindowOf(target);
  double sum = 0;
  for (int64_t j = window.lo; j <= window.hi; ++j) sum += KernelAt(window, j);
  // Positive for every kernel here: the taps within a pixel of the centre
  // are always inside the image and outweigh any negative lobes.
  return sum;
}

void AxisWeights::Fill(uint32_t target, double kernelSum, int64_t from, uint32_t count, float* weights) const {
  if (table_) {
    const int64_t first = First(target);
    const float* row = table_->weights.data() + size_t{target} * taps_;
    for (uint32_t k = 0; k < count; ++k) {
      const int64_t j = from + k;
      weights[k] = j >= first && j < first + taps_ ? row[j - first] : 0.0f;
    }
    return;
  }
  const Window window = WindowOf(target);
  for (uint32_t k = 0; k < count; ++k) {
    const int64_t j = from + k;
    if (j < window.lo || j > window.hi)
      weights[k] = 0.0f;
    else if (filter_ == ResampleFilter::Nearest)
      weights[k] = 1.0f;
    else
      weights[k] = static_cast<float>(KernelAt(window, j) / kernelSum);
  }
}

uint32_t TapBound(ResampleFilter filter, uint32_t sourceSize, uint32_t targetSize) {
  if (filter == ResampleFilter::Nearest) return 1;
  const double radius = FilterSupport(filter) * Factor(sourceSize, targetSize);
  // A window [c - r, c + r] holds at most floor(2r) + 1 whole pixels; one more
  // for rounding.
  const double bound = std::floor(2.0 * radius) + 2.0;
  return bound >= sourceSize ? sourceSize : static_cast<uint32_t>(bound);
}

WeightTable ComputeWeightTable(ResampleFilter filter, uint32_t sourceSize, uint32_t targetSize) {
  const AxisWeights axis(filter, sourceSize, targetSize);
  WeightTable table;
  table.taps = axis.Taps();
  table.first.resize(targetSize);
  table.weights.resize(size_t{targetSize} * table.taps);
  for (uint32_t i = 0; i < targetSize; ++i) {
    table.first[i] = axis.First(i);
    axis.Fill(i, axis.KernelSum(i), table.first[i], table.taps, table.weights.data() + size_t{i} * table.taps);
  }
  return table;
}

}  // namespace talvik
