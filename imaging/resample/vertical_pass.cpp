#include "imaging/resample/vertical_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "imaging/saturating.h"

namespace talvik {
namespace {

constexpr uint64_t kFloatBytes = sizeof(float);
// A tap's weight and row pointer, and an open target row's kernel sum.
constexpr uint64_t kTapBytes = sizeof(float) + sizeof(float*);
constexpr uint64_t kSumBytes = sizeof(double);

// The target rows whose first tap lies in a run of `span` source rows are
// those whose centres lie in a run of about span + taps rows (the first and
// last targets' taps are held inside the image): at most that many rows
// divided by the source rows per target row, and two more.
uint64_t TargetsOverSpan(uint64_t span, uint32_t sourceHeight, uint32_t targetHeight) {
  const double targets = std::ceil(static_cast<double>(span) * targetHeight / sourceHeight) + 2;
  return targets >= targetHeight ? targetHeight : static_cast<uint64_t>(targets);
}

}  // namespace

VerticalPass::VerticalPass(uint32_t sourceHeight, uint32_t targetHeight, size_t rowFloats, uint32_t groupRows,
                           ResampleFilter filter, const ResampleKernels& kernels)
    : axis_(filter, sourceHeight, targetHeight), kernels_(kernels), rowFloats_(rowFloats), groupRows_(groupRows) {
  const uint32_t taps = axis_.Taps();
  const uint32_t open = OpenTargetsBound();
  accumulating_ = open < taps;
  windowRows_ = accumulating_ ? open : taps + groupRows;
  const size_t rowsFloats = size_t{windowRows_} * rowFloats;
  const size_t sideFloats = (accumulating_ ? groupRows : 1) * rowFloats;
  floats_.emplace(WorkingFloats::Rounded(rowsFloats) + WorkingFloats::Rounded(sideFloats));
  rows_ = floats_->Take(rowsFloats);
  (accumulating_ ? staged_ : output_) = floats_->Take(sideFloats);
  groupRowPointers_.resize(groupRows);
  const uint32_t tapsAtOnce = accumulating_ ? groupRows : taps;
  tapRows_.resize(tapsAtOnce);
  weights_.resize(tapsAtOnce);
  if (accumulating_) openSums_.resize(windowRows_);
}

uint64_t VerticalPass::WorkingBytes(uint32_t sourceHeight, uint32_t targetHeight, size_t rowFloats,
                                    uint32_t groupRows, ResampleFilter filter) {
  const uint64_t taps = TapBound(filter, sourceHeight, targetHeight);
  const uint64_t open = TargetsOverSpan(2 * taps + groupRows, sourceHeight, targetHeight);
  const uint64_t rowBytes = SaturatingTimes(rowFloats, kFloatBytes);
  // The window of source rows and one target row, or the open target rows
  // and a group of source rows.
  const uint64_t windowBytes = SaturatingPlus(SaturatingTimes(taps + groupRows + 1, rowBytes), taps * kTapBytes);
  const uint64_t accumulatingBytes = SaturatingPlus(SaturatingTimes(open + groupRows, rowBytes),
                                                    groupRows * kTapBytes + open * kSumBytes);
  return SaturatingPlus(std::min(windowBytes, accumulatingBytes), 2 * WorkingFloats::kAlignFloats * kFloatBytes);
}

// The most targets y..z - 1 whose first taps lie within taps + groupRows - 1
// rows of y's first tap: every target row that a group of source rows
// weighs in is among those of some such run.
uint32_t VerticalPass::OpenTargetsBound() const {
  const uint32_t targets = axis_.TargetSize();
  const uint64_t span = uint64_t{axis_.Taps()} + groupRows_ - 1;
  uint32_t most = 1;
  uint32_t end = 0;
  for (uint32_t y = 0; y < targets; ++y) {
    const uint64_t limit = axis_.First(y) + span;
    end = std::max(end, y);
    while (end < targets && axis_.First(end) < limit) ++end;
    most = std::max(most, end - y);
  }
  return most;
}

void VerticalPass::Restart() {
  rowsTaken_ = 0;
  nextTarget_ = 0;
  openedTargets_ = 0;
}

float* const* VerticalPass::RowsFor(uint64_t firstRow, uint32_t count) {
  for (uint32_t r = 0; r < count; ++r)
    groupRowPointers_[r] = accumulating_ ? StagedRow(r) : SourceRow(firstRow + r);
  return groupRowPointers_.data();
}

// Begins every target row whose taps start before `end`, at zero.
void VerticalPass::OpenTargets(uint64_t end) {
  for (; openedTargets_ < axis_.TargetSize() && axis_.First(openedTargets_) < end; ++openedTargets_) {
    std::memset(TargetRow(openedTargets_), 0, rowFloats_ * sizeof(float));
    openSums_[openedTargets_ % windowRows_] = axis_.KernelSum(openedTargets_);
  }
}

void VerticalPass::Take(uint64_t firstRow, uint32_t count) {
  rowsTaken_ = firstRow + count;
  if (!accumulating_) return;
  OpenTargets(rowsTaken_);
  for (uint32_t y = nextTarget_; y < openedTargets_; ++y) {
    const uint64_t first = axis_.First(y);
    const uint64_t from = std::max(first, firstRow);
    const uint64_t to = std::min(first + axis_.Taps(), rowsTaken_);
    if (from >= to) continue;
    const auto taps = static_cast<uint32_t>(to - from);
    axis_.Fill(y, openSums_[y % windowRows_], static_cast<int64_t>(from), taps, weights_.data());
    for (uint32_t k = 0; k < taps; ++k) tapRows_[k] = StagedRow(static_cast<uint32_t>(from - firstRow) + k);
    kernels_.accumulateVertically(tapRows_.data(), weights_.data(), taps, TargetRow(y), rowFloats_);
  }
}

bool VerticalPass::NextRow(float*& values) {
  if (nextTarget_ >= axis_.TargetSize()) return false;
  const uint32_t taps = axis_.Taps();
  const uint64_t first = axis_.First(nextTarget_);
  if (first + taps > rowsTaken_) return false;
  if (accumulating_) {
    values = TargetRow(nextTarget_);
  } else {
    axis_.Fill(nextTarget_, axis_.KernelSum(nextTarget_), static_cast<int64_t>(first), taps, weights_.data());
    for (uint32_t k = 0; k < taps; ++k) tapRows_[k] = SourceRow(first + k);
    std::memset(output_, 0, rowFloats_ * sizeof(float));
    kernels_.accumulateVertically(tapRows_.data(), weights_.data(), taps, output_, rowFloats_);
    values = output_;
  }
  ++nextTarget_;
  return true;
}

}  // namespace talvik
