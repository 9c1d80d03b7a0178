// Turns a TIFF image's stored samples of one row into a row of our layout
// (TiffRowLayout): 1 to 16-bit samples scaled to 8 or 16 bits, white-is-0
// grey inverted, palette indices looked up, CMYK made RGB, associated alpha
// divided out so that alpha is straight.
#pragma once

#include <cstdint>
#include <vector>

#include "codecs/tiff/tiff_raw_rows.h"
#include "codecs/tiff/tiff_sample_layout.h"

namespace talvik {

class TiffRowConverter {
public:
  explicit TiffRowConverter(const TiffSampleLayout& layout);

  void Convert(const TiffRawRows& raw, uint8_t* row);

private:
  void Unpack(const TiffRawRows& raw);
  void ConvertPackedGrey(const uint8_t* packed, uint8_t* row) const;
  uint32_t Colour(const uint16_t* pixel, uint32_t channel) const;
  void Store(uint8_t* row, size_t index, uint32_t value) const;

  const TiffSampleLayout& layout_;
  RowLayout rows_;
  uint32_t maxValue_ = 0;  // of a stored sample
  uint32_t maxOutput_ = 0;
  bool copiesBytes_ = false;
  // Grey of 1, 2 or 4 bits without alpha: each stored byte's pixels,
  // already scaled, looked up whole (8 / bits of them a byte).
  std::vector<uint8_t> packedGrey_;
  std::vector<uint16_t> samples_;  // the row's samples, interleaved
};

}  // namespace talvik
