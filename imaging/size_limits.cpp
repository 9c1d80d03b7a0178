/*
 * Throws when a raster's dimensions would take it past the byte limit.
 */
#include "imaging/size_limits.h"

#include "imaging/exception.h"
#include "imaging/format_text.h"

namespace talvik {

void RaiseImageTooLarge(int64_t width, int64_t height) {
  throw ImageException(
      FormatText("Image too large (%lld x %lld)", static_cast<long long>(width), static_cast<long long>(height)));
}

void CheckRasterSize(int64_t width, int64_t height, uint64_t itemBytes) {
  if (width <= 0 || height <= 0 || itemBytes == 0) return;
  const uint64_t items = kMaxRasterBytes / itemBytes;
  // The return above keeps both divisors nonzero. With 4-byte items and width 20,000, 268,435,456
  // items allow 13,421 rows.
  if (static_cast<uint64_t>(width) > items || static_cast<uint64_t>(height) > items / static_cast<uint64_t>(width))
    RaiseImageTooLarge(width, height);
}

}  // namespace talvik
