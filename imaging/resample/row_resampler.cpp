#include "imaging/resample/row_resampler.h"

#include "imaging/exception.h"
#include "imaging/resample/resample_memory.h"
#include "imaging/resample/vertical_pass.h"

namespace talvik {
namespace {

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

RowResampler::RowResampler(const RowLayout& source, uint32_t targetWidth, uint32_t targetHeight,
                           ResampleFilter filter)
    : source_(source), target_(ResampledLayout(source, targetWidth, targetHeight)) {
  CheckResampleRequest(source, targetWidth, targetHeight, filter);
  // One tap blends nothing: Nearest keeps even the colours of transparent pixels.
  const bool premultiply = source.HasAlpha() && filter != ResampleFilter::Nearest;
  columns_ = ComputeWeightTable(filter, source.width, targetWidth);
  rows_ = ComputeWeightTable(filter, source.height, targetHeight);
  loadRow_ = ChooseGroupLoader(source, premultiply);
  filterGroup_ = ChooseGroupFilter(source.channels);
  storeRow_ = ChooseRowStorer(source, premultiply);
  groupRows_ = GroupRows(source.channels);
  // The rows of one target row, and a whole group filtered while they are kept.
  windowRows_ = rows_.taps + groupRows_;
  rowFloats_ = FilteredRowFloats(targetWidth, source.channels);
  sourceRow_.resize(source.RowBytes());
  group_.assign(size_t{source.width} * GroupPixelFloats(source.channels), 0.0f);
  window_.assign(size_t{windowRows_} * rowFloats_, 0.0f);
  verticalRow_.assign(rowFloats_, 0.0f);
  targetRow_.resize(target_.RowBytes());
  groupTargets_.resize(groupRows_);
}

void RowResampler::Run(RowSource& source, RowSink& sink) {
  if (!SameLayout(source.Layout(), source_)) throw ImageException("Row source does not match the resampler's layout");
  std::vector<const float*> window(rows_.taps);
  uint64_t filtered = 0;  // rows filtered horizontally so far, in whole groups
  for (uint32_t y = 0; y < target_.height; ++y) {
    const uint64_t needed = uint64_t{rows_.first[y]} + rows_.taps;
    for (; filtered < needed; filtered += groupRows_) FilterGroup(source, filtered);
    for (uint32_t k = 0; k < rows_.taps; ++k) window[k] = WindowRow(rows_.first[y] + k);
    FilterVertically(window.data(), rows_.WeightsOf(y), rows_.taps, verticalRow_.data(), rowFloats_);
    storeRow_(verticalRow_.data(), target_.width, targetRow_.data());
    sink.WriteRow(targetRow_.data());
  }
}

void RowResampler::FilterGroup(RowSource& source, uint64_t firstRow) {
  for (uint32_t r = 0; r < groupRows_; ++r) {
    if (firstRow + r < source_.height) {
      source.ReadRow(sourceRow_.data());
      loadRow_(sourceRow_.data(), source_.width, r, group_.data());
    }
    groupTargets_[r] = WindowRow(firstRow + r);
  }
  filterGroup_(group_.data(), columns_, groupTargets_.data());
}

}  // namespace talvik
