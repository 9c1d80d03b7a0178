/*
 * Pairs a store with its byte layout and writes stored pixels x times bytesPerPixel into a row; it
 * keeps only pointers, so the store must outlive it.
 */
#include "codecs/bmp/dib_bgr_fast_path.h"

#include "codecs/bmp/dib_direct_line.h"

namespace talvik {

std::optional<DibBgrFastPath> DibBgrFastPath::For(const DibHeaderInfo& header, RasterImage& store) {
  const DirectPixelLayout* layout = IsPlainBgrFile(header) ? store.DirectLayout() : nullptr;
  if (layout == nullptr) return std::nullopt;
  return DibBgrFastPath(store, *layout);
}

void DibBgrFastPath::StorePiece(int y, uint32_t x, uint32_t count, const uint8_t* bytes) {
  StoreBgrLine(store_->ScanLine(y) + size_t{x} * layout_->bytesPerPixel, *layout_, bytes, count);
}

}  // namespace talvik
