/*
 * Cuts a box out of a row source by reading whole rows in order and copying the box's bytes from
 * each.
 */
#include "road/cropped_rows.h"

#include <cstring>

namespace talvik {

CroppedRows::CroppedRows(RowSource& source, const PixelBox& box)
    : source_(source), layout_(source.Layout()), rowsToSkip_(box.y) {
  const size_t pixelBytes = size_t{layout_.channels} * layout_.sampleBytes;
  layout_.width = static_cast<uint32_t>(box.width);
  layout_.height = static_cast<uint32_t>(box.height);
  // For x = 10 in 8-bit RGBA this is byte 40.
  firstByte_ = static_cast<size_t>(box.x) * pixelBytes;
  whole_.resize(source.Layout().RowBytes());
}

void CroppedRows::ReadRow(uint8_t* row) {
  // Skips rows on the first call only, as the counter then stays 0.
  for (; rowsToSkip_ > 0; --rowsToSkip_) source_.ReadRow(whole_.data());
  source_.ReadRow(whole_.data());
  std::memcpy(row, whole_.data() + firstByte_, layout_.RowBytes());
}

}  // namespace talvik
