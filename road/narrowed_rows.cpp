/*
 * Passes each row on with its 16-bit samples cut to 8 bits, reusing one buffer for all rows.
 */
#include "road/narrowed_rows.h"

#include <cstring>

namespace talvik {

namespace {

constexpr unsigned kBitsPerByte = 8;

}  // namespace

RowLayout NarrowLayout(const RowLayout& layout) {
  RowLayout narrow = layout;
  narrow.sampleBytes = 1;
  return narrow;
}

NarrowedRows::NarrowedRows(const RowLayout& wide, RowSink& next) : next_(next), narrow_(NarrowLayout(wide).RowBytes()) {}

void NarrowedRows::WriteRow(const uint8_t* row) {
  for (size_t i = 0; i < narrow_.size(); ++i) {
    uint16_t sample;
    // Copied because the byte pointer need not be aligned for uint16_t. The shift then truncates
    // without rounding: 0x12FF gives 0x12.
    std::memcpy(&sample, row + i * sizeof sample, sizeof sample);
    narrow_[i] = static_cast<uint8_t>(sample >> kBitsPerByte);
  }
  next_.WriteRow(narrow_.data());
}

}  // namespace talvik
