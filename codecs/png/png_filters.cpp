#include "codecs/png/png_filters.h"

#include <cstdlib>
#include <cstring>

namespace talvik::png {

namespace {

template <uint8_t Type>
inline uint8_t Predict(uint8_t left, uint8_t up, uint8_t upLeft) {
  if constexpr (Type == kFilterSub) {
    return left;
  } else if constexpr (Type == kFilterUp) {
    return up;
  } else if constexpr (Type == kFilterAverage) {
    return static_cast<uint8_t>((unsigned{left} + unsigned{up}) / 2);
  } else {
    return PaethPredictor(left, up, upLeft);
  }
}

// One loop per filter type, so the type is not tested for every byte. The
// first pixel's bytes have no left neighbours.
template <uint8_t Type>
void Unfilter(uint8_t* row, const uint8_t* previous, size_t count, size_t pixelBytes) {
  const size_t head = count < pixelBytes ? count : pixelBytes;
  for (size_t i = 0; i < head; ++i) row[i] = static_cast<uint8_t>(row[i] + Predict<Type>(0, previous[i], 0));
  for (size_t i = head; i < count; ++i)
    row[i] = static_cast<uint8_t>(row[i] + Predict<Type>(row[i - pixelBytes], previous[i], previous[i - pixelBytes]));
}

template <uint8_t Type>
void Filter(const uint8_t* row, const uint8_t* previous, uint8_t* out, size_t count, size_t pixelBytes) {
  const size_t head = count < pixelBytes ? count : pixelBytes;
  for (size_t i = 0; i < head; ++i) out[i] = static_cast<uint8_t>(row[i] - Predict<Type>(0, previous[i], 0));
  for (size_t i = head; i < count; ++i)
    out[i] = static_cast<uint8_t>(row[i] - Predict<Type>(row[i - pixelBytes], previous[i], previous[i - pixelBytes]));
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
  switch (type) {
    case kFilterSub:
      Unfilter<kFilterSub>(row, previous, count, pixelBytes);
      break;
    case kFilterUp:
      Unfilter<kFilterUp>(row, previous, count, pixelBytes);
      break;
    case kFilterAverage:
      Unfilter<kFilterAverage>(row, previous, count, pixelBytes);
      break;
    case kFilterPaeth:
      Unfilter<kFilterPaeth>(row, previous, count, pixelBytes);
      break;
    default:
      break;  // None
  }
}

void FilterRow(uint8_t type, const uint8_t* row, const uint8_t* previous, uint8_t* out, size_t count,
               size_t pixelBytes) {
  switch (type) {
    case kFilterSub:
      Filter<kFilterSub>(row, previous, out, count, pixelBytes);
      break;
    case kFilterUp:
      Filter<kFilterUp>(row, previous, out, count, pixelBytes);
      break;
    case kFilterAverage:
      Filter<kFilterAverage>(row, previous, out, count, pixelBytes);
      break;
    case kFilterPaeth:
      Filter<kFilterPaeth>(row, previous, out, count, pixelBytes);
      break;
    default:
      if (count > 0) std::memcpy(out, row, count);
      break;
  }
}

}  // namespace talvik::png
