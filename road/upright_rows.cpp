/*
 * Collects the stored rows in one block, then makes each upright row from it in Finish. Nothing
 * reaches the next sink before that.
 */
#include "road/upright_rows.h"

#include <cstring>
#include <stdexcept>

#include "imaging/orientation.h"

namespace talvik {

UprightRows::UprightRows(const RowLayout& stored, int orientation, RowSink& next)
    : stored_(stored),
      orientation_(orientation),
      next_(next),
      pixels_(new uint8_t[stored.RowBytes() * stored.height]),
      upright_(OrientedLayout(stored, orientation).RowBytes()) {}

void UprightRows::WriteRow(const uint8_t* row) {
  if (rowsKept_ >= stored_.height) throw std::logic_error("stored row past the last row");
  // Widening to size_t keeps the offset of a large picture from wrapping at 32 bits.
  std::memcpy(pixels_.get() + size_t{rowsKept_++} * stored_.RowBytes(), row, stored_.RowBytes());
}

void UprightRows::Finish() {
  const size_t kept = size_t{rowsKept_} * stored_.RowBytes();
  // The block starts uninitialised, so rows that never came are cleared: with 3 of 4 kept, the
  // last becomes zeros.
  std::memset(pixels_.get() + kept, 0, stored_.RowBytes() * stored_.height - kept);
  const uint32_t height = OrientedLayout(stored_, orientation_).height;
  for (uint32_t y = 0; y < height; ++y) {
    UprightRow(stored_, pixels_.get(), orientation_, y, upright_.data());
    next_.WriteRow(upright_.data());
  }
}

}  // namespace talvik
