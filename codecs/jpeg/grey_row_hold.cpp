#include "codecs/jpeg/grey_row_hold.h"

namespace talvik {

GreyRowHold::GreyRowHold(const RowLayout& layout) : layout_(layout) {}

bool GreyRowHold::Hold(const uint8_t* row) {
  const uint32_t channels = layout_.channels;
  for (uint32_t x = 0; x < layout_.width; ++x) {
    const uint8_t* pixel = row + size_t{x} * channels;
    if (pixel[0] != pixel[1] || pixel[0] != pixel[2]) return false;
  }
  // Room for the whole picture at once: growing step by step would hold
  // two copies while it moves.
  if (grey_.empty()) grey_.reserve(size_t{layout_.width} * layout_.height);
  const size_t start = grey_.size();
  grey_.resize(start + layout_.width);
  for (uint32_t x = 0; x < layout_.width; ++x) grey_[start + x] = row[size_t{x} * channels];
  ++rows_;
  return true;
}

void GreyRowHold::Release() {
  grey_.clear();
  grey_.shrink_to_fit();
  rows_ = 0;
}

}  // namespace talvik
