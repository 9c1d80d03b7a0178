#include "codecs/png/png_filters.h"

#include <cstdlib>
#include <cstring>

namespace talvik::png {

namespace {

// The pixel sizes of 8-bit RGB and RGBA rows, the most common by far.
constexpr size_t kRgbPixelBytes = 3;
constexpr size_t kRgbaPixelBytes = 4;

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

// The same loop with the pixel size known when compiling: every byte waits
// for the one a pixel before it, and a fixed distance lets the compiler keep
// the channels' chains apart in registers.
template <uint8_t Type, size_t PixelBytes>
void UnfilterPixels(uint8_t* row, const uint8_t* previous, size_t count) {
  Unfilter<Type>(row, previous, count, PixelBytes);
}

template <uint8_t Type>
void UnfilterBySize(uint8_t* row, const uint8_t* previous, size_t count, size_t pixelBytes) {
  switch (pixelBytes) {
    case kRgbPixelBytes:
      UnfilterPixels<Type, kRgbPixelBytes>(row, previous, count);
      break;
    case kRgbaPixelBytes:
      UnfilterPixels<Type, kRgbaPixelBytes>(row, previous, count);
      break;
    default:
      Unfilter<Type>(row, previous, count, pixelBytes);
      break;
  }
}

template <uint8_t Type>
void Filter(const uint8_t* row, const uint8_t* previous, uint8_t* out, size_t count, size_t pixelBytes) {
  const size_t head = count < pixelBytes ? count : pixelBytes;
  for (size_t i = 0; i < head; ++i) out[i] = static_cast<uint8_t>(row[i] - Predict<Type>(0, previous[i], 0));
  for (size_t i = head; i < count; ++i)
    out[i] = static_cast<uint8_t>(row[i] - Predict<Type>(row[i - pixelBytes], previous[i], previous[i - pixelBytes]));
}

constexpr uint32_t kSignedByteRange = 256;
constexpr uint8_t kLargestPositive = 127;

uint64_t SignedByteDistance(const uint8_t* bytes, size_t count) {
  uint64_t sum = 0;
  for (size_t i = 0; i < count; ++i) sum += bytes[i] <= kLargestPositive ? bytes[i] : kSignedByteRange - bytes[i];
  return sum;
}

}  // namespace

// Written with selections instead of branches: on photographs the choice is
// close to random and mispredicted branches would cost more than the rest.
uint8_t PaethPredictor(uint8_t left, uint8_t up, uint8_t upLeft) {
  const int p = int{left} + int{up} - int{upLeft};
  const int pa = std::abs(p - int{left});
  const int pb = std::abs(p - int{up});
  const int pc = std::abs(p - int{upLeft});
  // Left wins ties, then up.
  const uint8_t upOrUpLeft = pb <= pc ? up : upLeft;
  const int nearestOfTwo = pb <= pc ? pb : pc;
  return pa <= nearestOfTwo ? left : upOrUpLeft;
}

void UnfilterRow(uint8_t type, uint8_t* row, const uint8_t* previous, size_t count, size_t pixelBytes) {
  switch (type) {
    case kFilterSub:
      UnfilterBySize<kFilterSub>(row, previous, count, pixelBytes);
      break;
    case kFilterUp:
      UnfilterBySize<kFilterUp>(row, previous, count, pixelBytes);
      break;
    case kFilterAverage:
      UnfilterBySize<kFilterAverage>(row, previous, count, pixelBytes);
      break;
    case kFilterPaeth:
      UnfilterBySize<kFilterPaeth>(row, previous, count, pixelBytes);
      break;
    default:
      break;  // None
  }
}

uint8_t ChooseAdaptiveFilter(const uint8_t* row, const uint8_t* previous, size_t count, size_t pixelBytes,
                             uint8_t* trial) {
  uint8_t best = kFilterNone;
  uint64_t bestDistance = SignedByteDistance(row, count);
  for (uint8_t type = kFilterSub; type <= kLastFilterType; ++type) {
    FilterRow(type, row, previous, trial, count, pixelBytes);
    const uint64_t distance = SignedByteDistance(trial, count);
    if (distance < bestDistance) {
      best = type;
      bestDistance = distance;
    }
  }
  return best;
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
