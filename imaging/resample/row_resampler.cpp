/*
 * Runs both filter passes over an image, one group of source rows at a time. Construction checks
 * the request, picks the kernels and builds the passes. Both Run overloads then share one loop,
 * differing only in the callbacks that supply source rows and place target rows. The passes and
 * buffers are members reused by each run, so runs on one resampler must not overlap.
 */
#include "imaging/resample/row_resampler.h"

#include <algorithm>

#include "imaging/exception.h"
#include "imaging/resample/resample_memory.h"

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

RowResampler::RowResampler(const RowLayout& source, uint32_t targetWidth, uint32_t targetHeight, ResampleFilter filter,
                           ResampleOptions options)
    : source_(source), target_(ResampledLayout(source, targetWidth, targetHeight)) {
  CheckResampleRequest(source, targetWidth, targetHeight, filter);
  // One tap blends nothing: Nearest keeps even the colours of transparent
  // pixels, and copies samples in whatever light they are.
  const bool blends = filter != ResampleFilter::Nearest;
  kernels_ = ChooseResampleKernels(source, {source.HasAlpha() && blends, options.linearLight && blends});
  horizontal_.emplace(source, targetWidth, filter, kernels_);
  // Needs the horizontal pass built first, and must precede the vertical pass, whose buffers are
  // sized by the group.
  groupRows_ = GroupRowCount(source, horizontal_->KeepsWeights());
  vertical_.emplace(source.height, targetHeight, FilteredRowFloats(targetWidth, source.channels), groupRows_, filter,
                    kernels_);
  groupSources_.resize(groupRows_);
}

void RowResampler::Run(RowSource& source, RowSink& sink) {
  if (!SameLayout(source.Layout(), source_)) throw ImageException("Row source does not match the resampler's layout");
  const size_t rowBytes = source_.RowBytes();
  sourceRows_.resize(rowBytes * groupRows_);
  targetRow_.resize(target_.RowBytes());
  Resample(
      [&](uint32_t lane) {
        // Each lane has its own slot, since the whole group must be present when it is filtered.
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

// Source rows are read group by group only while target rows remain: rows
// below the last target row's taps are never read.
template <typename NextRow, typename TargetRow, typename RowDone>
void RowResampler::Resample(NextRow nextRow, TargetRow targetRow, RowDone rowDone) {
  vertical_->Restart();
  uint32_t y = 0;
  // The 64-bit counter cannot wrap when a group is added near the largest 32-bit height.
  for (uint64_t firstRow = 0; firstRow < source_.height && y < target_.height; firstRow += groupRows_) {
    // The last group may be short: 20 rows in groups of 8 give 8, 8 and 4.
    const auto count = static_cast<uint32_t>(std::min<uint64_t>(groupRows_, source_.height - firstRow));
    for (uint32_t r = 0; r < count; ++r) groupSources_[r] = nextRow(r);
    // Filtered straight into the vertical pass's own buffers; Take must follow before the next
    // group can overwrite them.
    horizontal_->Filter(groupSources_.data(), count, vertical_->RowsFor(firstRow, count));
    vertical_->Take(firstRow, count);
    // A group may finish no target row or several, so y carries on across groups.
    for (float* values = nullptr; vertical_->NextRow(values); ++y) {
      uint8_t* row = targetRow(y);
      // May change the values in place, which is harmless because the vertical pass zeroes a row
      // before reusing it.
      kernels_.storeRow(values, target_.width, row, kernels_.srgb);
      rowDone(row);
    }
  }
}

}  // namespace talvik
