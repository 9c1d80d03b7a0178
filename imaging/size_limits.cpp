/*
 * Bounds memory by throwing ImageException before a picture is held. Both checks pass non-positive
 * sides and divide the limit by the width instead of multiplying the sides, so no product can
 * wrap.
 */
#include "imaging/size_limits.h"

#include <algorithm>

#include "imaging/exception.h"
#include "imaging/format_text.h"
#include "imaging/saturating.h"

namespace talvik {

void RaiseImageTooLarge(int64_t width, int64_t height) {
  throw ImageException(
      FormatText("Image too large (%lld x %lld)", static_cast<long long>(width), static_cast<long long>(height)));
}

void CheckHeldPixels(int64_t width, int64_t height, uint64_t fileBytes) {
  if (width <= 0 || height <= 0) return;
  const uint64_t allowed = std::max(kPixelsAnyFileMayHold, SaturatingTimes(fileBytes, kMostHeldPixelsPerFileByte));
  const auto w = static_cast<uint64_t>(width);
  // Whole division loses nothing: height > allowed / w exactly when w x height > allowed. A
  // 20,000-byte file allows 20,640,000 pixels, so 5000 x 5000 fails as 5000 > 4128.
  if (w > allowed || static_cast<uint64_t>(height) > allowed / w)
    throw ImageException(FormatText("Image too large for its file (%lld x %lld from %llu bytes)",
                                    static_cast<long long>(width), static_cast<long long>(height),
                                    static_cast<unsigned long long>(fileBytes)));
}

void CheckRasterSize(int64_t width, int64_t height, uint64_t itemBytes) {
  if (width <= 0 || height <= 0 || itemBytes == 0) return;
  const uint64_t items = kMaxRasterBytes / itemBytes;
  if (static_cast<uint64_t>(width) > items || static_cast<uint64_t>(height) > items / static_cast<uint64_t>(width))
    RaiseImageTooLarge(width, height);
}

}  // namespace talvik
