#include "codecs/png/png_filters.h"

#include <cstdlib>
#include <cstring>

namespace talvik::png {

namespace {

// The prediction of byte i from the reconstructed bytes around it.
inline uint8_t Predict(uint8_t type, const uint8_t* row, const uint8_t* previous, size_t i, size_t pixelBytes) {
  const uint8_t left = i >= pixelBytes ? row[i - pixelBytes] : 0;
  const uint8_t up = previous[i];
  const uint8_t upLeft = i >= pixelBytes ? previous[i - pixelBytes] : 0;
  switch (type) {
    case kFilterSub:
      return left;
    case kFilterUp:
      return up;
    case kFilterAverage:
      return static_cast<uint8_t>((unsigned{left} + unsigned{up}) / 2);
    case kFilterPaeth:
      return PaethPredictor(left, up, upLeft);
    default:
      return 0;
  }
}

}  // namespace

uint8_t PaethPredictor(uint8_t left, uint8_t up, uint8_t upLeft) {
  const int p = int{left} + int{up} - int{upLeft};
  const int pa = std::abs(p - int{left});
  const int pb = std::abs(p - int{up});
  const int pc = std::abs(p - int{upLeft});
  if (pa <= pb && pa <= pc) return left;
  if (pb <= pc) return up;
  return upLeft;
}

void UnfilterRow(uint8_t type, uint8_t* row, const uint8_t* previous, size_t count, size_t pixelBytes) {
  if (type == kFilterNone) return;
  for (size_t i = 0; i < count; ++i)
    row[i] = static_cast<uint8_t>(row[i] + Predict(type, row, previous, i, pixelBytes));
}

void FilterRow(uint8_t type, const uint8_t* row, const uint8_t* previous, uint8_t* out, size_t count,
               size_t pixelBytes) {
  if (type == kFilterNone) {
    if (count > 0) std::memcpy(out, row, count);
    return;
  }
  for (size_t i = 0; i < count; ++i)
    out[i] = static_cast<uint8_t>(row[i] - Predict(type, row, previous, i, pixelBytes));
}

}  // namespace talvik::png
