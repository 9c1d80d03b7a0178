// The smart crop of a cover thumbnail: the picture that covers the box is
// made and held whole (it is no larger than the result --fit outside
// makes), then the window of the box's shape is slid along its long side
// and the one that scores best is kept:
// - entropy: the most detail, as the Shannon entropy of the window's
//   histogram of luma (in 64 levels): a flat window scores 0, a varied one
//   up to 6 bits;
// - attention: the most of what draws the eye, the sum over the window of
//   each pixel's edge strength (the luma differences to its right and lower
//   neighbours), its saturation (the largest channel less the smallest,
//   counted half) and, for a skin tone, a quarter of full scale.
// Transparent pixels count as much as their alpha. Of windows that score
// alike, the one nearest the middle is kept, so a flat picture is cut in
// the middle.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/row_source.h"
#include "road/framing.h"

namespace talvik {

// The offset along the picture's long side (rows when `vertical`, else
// columns) of the best window `length` long for the smart gravity. The
// picture is `layout.height` rows of layout.RowBytes() bytes.
uint64_t SmartCropOffset(const RowLayout& layout, const uint8_t* pixels, uint64_t length, bool vertical,
                         Gravity gravity);

class SmartCropRows : public RowSink {
public:
  // Rows of `picture`, from which the window of width x height (one side
  // equal to the picture's) is cut; `next` takes its rows.
  SmartCropRows(const RowLayout& picture, uint32_t width, uint32_t height, Gravity gravity, RowSink& next);

  void WriteRow(const uint8_t* row) override;
  // Chooses the window and hands on its rows; after the picture's last row.
  void Finish();

private:
  RowLayout picture_;
  uint32_t width_;
  uint32_t height_;
  Gravity gravity_;
  RowSink& next_;
  std::vector<uint8_t> held_;
};

}  // namespace talvik
