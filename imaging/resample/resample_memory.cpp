/*
 * Estimates a resampling's working memory and turns down requests that are malformed or exceed the
 * limit. The estimate adds the needs of both passes, the source rows held for a group and one
 * target row, with saturating sums so that a huge request compares as too large instead of
 * wrapping.
 */
#include "imaging/resample/resample_memory.h"

#include <algorithm>

#include "imaging/exception.h"
#include "imaging/format_text.h"
#include "imaging/resample/horizontal_pass.h"
#include "imaging/resample/resample_kernels.h"
#include "imaging/resample/vertical_pass.h"
#include "imaging/saturating.h"

namespace talvik {
namespace {

bool SupportedLayout(const RowLayout& layout) {
  return layout.channels >= 1 && layout.channels <= 4 && (layout.sampleBytes == 1 || layout.sampleBytes == 2);
}

uint64_t RowBytes(uint32_t width, const RowLayout& layout) {
  return SaturatingTimes(uint64_t{width} * layout.channels, layout.sampleBytes);
}

}  // namespace

uint32_t GroupRowCount(const RowLayout& source, bool weightsKept) {
  // At least 1, so that a zero width cannot divide by zero.
  const uint64_t rowBytes = std::max<uint64_t>(1, RowBytes(source.width, source));
  // Weights that are not kept leave their budget to source rows, and larger groups remake them
  // less often.
  const uint64_t room = kResampleGroupSourceBytes + (weightsKept ? 0 : kKeptResampleWeightBytes);
  // One row is always allowed and the room pays for the others: with 300-byte rows and 1000 bytes
  // of room, 1 + 3 rows, unless the group's own limit is lower.
  return static_cast<uint32_t>(std::min<uint64_t>(GroupRows(source.channels), 1 + room / rowBytes));
}

uint64_t FilteredRowFloats(uint32_t width, uint32_t channels) {
  const uint64_t floats = uint64_t{width} * channels + 1;  // one spare float
  // Rounds up to whole blocks of 32: 10 three-channel pixels need 31 floats and get 32, while 11
  // need 34 and get 64.
  return (floats + kVerticalBlockFloats - 1) / kVerticalBlockFloats * kVerticalBlockFloats;
}

uint64_t ResampleWorkingBytes(const RowLayout& source, uint32_t targetWidth, uint32_t targetHeight,
                              ResampleFilter filter) {
  const HorizontalPass::Needs horizontal =
      HorizontalPass::NeedsOf(source, targetWidth, filter, kMaxResampleWorkingBytes);
  const uint32_t groupRows = GroupRowCount(source, horizontal.keepsWeights);
  const uint64_t vertical = VerticalPass::WorkingBytes(source.height, targetHeight,
                                                       FilteredRowFloats(targetWidth, source.channels), groupRows,
                                                       filter);
  // GroupRowCount answers at least 1, so the subtraction cannot wrap.
  const uint64_t groupSourceRows = SaturatingTimes(groupRows - 1, RowBytes(source.width, source));
  return SaturatingPlus(SaturatingPlus(horizontal.bytes, vertical),
                        SaturatingPlus(groupSourceRows, RowBytes(targetWidth, source)));
}

void CheckResampleRequest(const RowLayout& source, uint32_t targetWidth, uint32_t targetHeight, ResampleFilter filter) {
  // Must come first, as GroupRows divides by the channel count.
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
