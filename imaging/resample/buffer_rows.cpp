/*
 * Copies the next row out of a packed buffer, where each row starts right after the one before.
 */
#include "imaging/resample/buffer_rows.h"

#include <cstring>

#include "imaging/exception.h"

namespace talvik {

void BufferRowSource::ReadRow(uint8_t* row) {
  if (nextRow_ >= layout_.height) throw Exception("Read past the last row of a buffer");
  const size_t rowBytes = layout_.RowBytes();
  std::memcpy(row, pixels_ + rowBytes * nextRow_, rowBytes);
  ++nextRow_;
}

}  // namespace talvik
