// Colour rows held back as one grey sample a pixel while every pixel so far
// has equal red, green and blue: a picture that is grey in content though
// stored in colour is written as a one-channel file, which needs to know
// before the file's header that no pixel has colour. A photograph shows
// colour in its first rows, so little is held for it; a grey picture is
// held whole, at one byte a pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/row_source.h"

namespace talvik {

class GreyRowHold {
public:
  // Rows of the layout: 8-bit samples of 3 or 4 channels (alpha ignored).
  explicit GreyRowHold(const RowLayout& layout);

  // Holds the row, as grey, when every pixel of it is grey; false, holding
  // nothing, when one is not.
  bool Hold(const uint8_t* row);
  uint32_t Rows() const { return rows_; }
  // The held row's grey samples (width of them).
  const uint8_t* Row(uint32_t index) const { return grey_.data() + size_t{index} * layout_.width; }
  // Lets go of the held rows.
  void Release();

private:
  RowLayout layout_;
  std::vector<uint8_t> grey_;
  uint32_t rows_ = 0;
};

}  // namespace talvik
