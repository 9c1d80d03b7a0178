/*
 * Refuses a row whose colours and index bytes exceed the raster limit; dividing the limit keeps
 * huge widths from overflowing.
 */
#include "codecs/bmp/row_size_limit.h"

#include "imaging/rgba16.h"
#include "imaging/size_limits.h"

namespace talvik {

namespace {

constexpr uint64_t kRowBytesPerPixel = sizeof(Rgba16) + sizeof(uint8_t);

}  // namespace

void CheckRowSize(int64_t width, int64_t height) {
  if (width > 0 && static_cast<uint64_t>(width) > kMaxRasterBytes / kRowBytesPerPixel) RaiseImageTooLarge(width, height);
}

}  // namespace talvik
