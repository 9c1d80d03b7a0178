#include "imaging/resample/row_resampler.h"

#include "imaging/exception.h"
#include "imaging/resample/resample_memory.h"

namespace talvik {
namespace {

WeightView ViewOf(const WeightTable& table) {
  return WeightView{table.taps, static_cast<uint32_t>(table.first.size()), table.first.data(), table.weights.data()};
}

bool SameLayout(const RowLayout& a, const RowLayout& b) {
  return a.width == b.width && a.height == b.height && a.channels == b.channels && a.sampleBytes == b.sampleBytes;
}

}  // namespace

RowLayout ResampledLayout(const RowLayout& source, uint32_t targetWidth, uint32_t targetHeight) {
  RowLayout target = source;
  target.width = targetWidth;
  target.height = targetHeight;
  return target;
}

RowResampler::RowResampler(const RowLayout& source, uint32_t targetWidth, uint32_t targetHeight, ResampleFilter filter)
    : source_(source), target_(ResampledLayout(source, targetWidth, targetHeight)) {
  CheckResampleRequest(source, targetWidth, targetHeight, filter);
  // One tap blends nothing: Nearest keeps even the colours of transparent pixels.
  const bool premultiply = source.HasAlpha() && filter != ResampleFilter::Nearest;
  columns_ = ComputeWeightTable(filter, source.width, targetWidth);
  rows_ = ComputeWeightTable(filter, source.height, targetHeight);
  kernels_ = ChooseResampleKernels(source, premultiply);
  groupRows_ = GroupRows(source.channels);
  // The rows of one target row, and a whole group filtered while they are kept.
  windowRows_ = rows_.taps + groupRows_;
  rowFloats_ = FilteredRowFloats(targetWidth, source.channels);

  const size_t groupFloats = size_t{source.width} * GroupPixelFloats(source.channels) + 1;
  const size_t filteredFloats = size_t{targetWidth} * GroupPixelFloats(source.channels) + 1;
  floats_.emplace(WorkingFloats::Rounded(groupFloats) + WorkingFloats::Rounded(filteredFloats) +
                  (size_t{windowRows_} + 1) * rowFloats_);
  group_ = floats_->Take(groupFloats);
  filtered_ = floats_->Take(filteredFloats);
  window_ = floats_->Take(size_t{windowRows_} * rowFloats_);
  verticalRow_ = floats_->Take(rowFloats_);
  groupSources_.resize(groupRows_);
  groupTargets_.resize(groupRows_);
  windowTaps_.resize(rows_.taps);
}

void RowResampler::Run(RowSource& source, RowSink& sink) {
  if (!SameLayout(source.Layout(), source_)) throw ImageException("Row source does not match the resampler's layout");
  const size_t rowBytes = source_.RowBytes();
  sourceRows_.resize(rowBytes * groupRows_);
  targetRow_.resize(target_.RowBytes());
  Resample(
      [&](uint32_t lane) {
        uint8_t* row = sourceRows_.data() + rowBytes * lane;
        source.ReadRow(row);
        return static_cast<const uint8_t*>(row);
      },
      [&](uint32_t) { return targetRow_.data(); }, [&](const uint8_t* row) { sink.WriteRow(row); });
}

void RowResampler::Run(const uint8_t* pixels, uint8_t* target) {
  const size_t sourceRowBytes = source_.RowBytes();
  const size_t targetRowBytes = target_.RowBytes();
  Resample(
      [&](uint32_t) {
        const uint8_t* row = pixels;
        pixels += sourceRowBytes;
        return row;
      },
      [&](uint32_t y) { return target + targetRowBytes * y; }, [](const uint8_t*) {});
}

template <typename NextRow, typename TargetRow, typename RowDone>
void RowResampler::Resample(NextRow nextRow, TargetRow targetRow, RowDone rowDone) {
  uint64_t filtered = 0;  // rows filtered horizontally so far, in whole groups
  for (uint32_t y = 0; y < target_.height; ++y) {
    const uint64_t needed = uint64_t{rows_.first[y]} + rows_.taps;
    for (; filtered < needed; filtered += groupRows_) FilterGroup(nextRow, filtered);
    for (uint32_t k = 0; k < rows_.taps; ++k) windowTaps_[k] = WindowRow(rows_.first[y] + k);
    kernels_.filterVertically(windowTaps_.data(), rows_.WeightsOf(y), rows_.taps, verticalRow_, rowFloats_);
    uint8_t* row = targetRow(y);
    kernels_.storeRow(verticalRow_, target_.width, row);
    rowDone(row);
  }
}

template <typename NextRow>
void RowResampler::FilterGroup(NextRow& nextRow, uint64_t firstRow) {
  uint32_t count = 0;
  for (; count < groupRows_ && firstRow + count < source_.height; ++count) groupSources_[count] = nextRow(count);
  kernels_.loadGroup(groupSources_.data(), count, source_.width, group_);
  for (uint32_t r = 0; r < groupRows_; ++r) groupTargets_[r] = WindowRow(firstRow + r);
  kernels_.filterGroup(group_, ViewOf(columns_), filtered_);
  kernels_.unpackGroup(filtered_, target_.width, groupTargets_.data());
}

}  // namespace talvik
