#include "imaging/resample/resample_memory.h"

#include <limits>

#include "imaging/exception.h"
#include "imaging/format_text.h"
#include "imaging/resample/resample_kernels.h"
#include "imaging/resample/weight_table.h"
#include "imaging/resample/working_floats.h"

namespace talvik {
namespace {

constexpr uint64_t kSaturated = std::numeric_limits<uint64_t>::max();
constexpr uint64_t kFloatBytes = sizeof(float);
constexpr uint64_t kIndexBytes = sizeof(uint32_t);
constexpr uint64_t kScratchBytes = sizeof(double);
// The float buffers are rounded up to whole alignment units, four of them.
constexpr uint64_t kBufferRounding = 4 * WorkingFloats::kAlignFloats * kFloatBytes;

uint64_t Times(uint64_t a, uint64_t b) { return b != 0 && a > kSaturated / b ? kSaturated : a * b; }
uint64_t Plus(uint64_t a, uint64_t b) { return a > kSaturated - b ? kSaturated : a + b; }

bool SupportedLayout(const RowLayout& layout) {
  return layout.channels >= 1 && layout.channels <= 4 && (layout.sampleBytes == 1 || layout.sampleBytes == 2);
}

// A table's weights and first indexes, and a double or a pointer per tap
// while it is built and used.
uint64_t TableBytes(ResampleFilter filter, uint32_t sourceSize, uint32_t targetSize) {
  const uint64_t taps = TapBound(filter, sourceSize, targetSize);
  return Plus(Times(targetSize, Plus(Times(taps, kFloatBytes), kIndexBytes)), Times(taps, kScratchBytes));
}

}  // namespace

uint64_t FilteredRowFloats(uint32_t width, uint32_t channels) {
  const uint64_t floats = uint64_t{width} * channels + 1;  // one spare float
  return (floats + kVerticalBlockFloats - 1) / kVerticalBlockFloats * kVerticalBlockFloats;
}

uint64_t ResampleWorkingBytes(const RowLayout& source, uint32_t targetWidth, uint32_t targetHeight,
                              ResampleFilter filter) {
  const uint64_t sourceRow = Times(uint64_t{source.width} * source.channels, source.sampleBytes);
  const uint64_t group = Times(Plus(Times(source.width, GroupPixelFloats(source.channels)), 1), kFloatBytes);
  const uint64_t filteredGroup = Times(Plus(Times(targetWidth, GroupPixelFloats(source.channels)), 1), kFloatBytes);
  const uint64_t filteredRow = Times(FilteredRowFloats(targetWidth, source.channels), kFloatBytes);
  const uint64_t windowRows = Plus(TapBound(filter, source.height, targetHeight), GroupRows(source.channels));
  const uint64_t targetRow = Times(uint64_t{targetWidth} * source.channels, source.sampleBytes);
  uint64_t total = Plus(Plus(Times(sourceRow, GroupRows(source.channels)), group), filteredGroup);
  total = Plus(total, TableBytes(filter, source.width, targetWidth));
  total = Plus(total, TableBytes(filter, source.height, targetHeight));
  total = Plus(total, Times(Plus(windowRows, 1), filteredRow));  // the window and the vertical pass's row
  total = Plus(total, kBufferRounding);
  return Plus(total, targetRow);
}

void CheckResampleRequest(const RowLayout& source, uint32_t targetWidth, uint32_t targetHeight, ResampleFilter filter) {
  if (!SupportedLayout(source))
    throw ImageException(
        FormatText("Unsupported row layout (%u channels, %u-byte samples)", source.channels, source.sampleBytes));
  if (source.width == 0 || source.height == 0 || targetWidth == 0 || targetHeight == 0)
    throw ImageException(FormatText("Invalid resample size (%u x %u to %u x %u)", source.width, source.height,
                                    targetWidth, targetHeight));
  if (ResampleWorkingBytes(source, targetWidth, targetHeight, filter) > kMaxResampleWorkingBytes)
    throw ImageException(FormatText("Resampling %u x %u to %u x %u needs too much memory", source.width, source.height,
                                    targetWidth, targetHeight));
}

}  // namespace talvik
