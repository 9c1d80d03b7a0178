#include "codecs/png/png_filters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace talvik::png {

// Undoing the Paeth filter a whole pixel at a time. Every pixel's prediction
// waits for the pixel before it, so the work cannot spread along the row;
// it can spread across the pixel's bytes, which take lanes of one vector.
// UnfilterPaethByPixel undoes the filter on a row of count bytes in place,
// for pixels of 2 to 8 bytes where the compiler offers vectors, and answers
// false, leaving the row untouched, where it does not apply.
namespace {

#if defined(__GNUC__)

// Eight 16-bit lanes: room for the largest pixel (16-bit RGBA) and for the
// sums of two byte differences.
using Lanes = int16_t __attribute__((vector_size(16)));
constexpr size_t kLaneCount = 8;
constexpr int16_t kByteMask = 0xff;

template <size_t PixelBytes>
Lanes LoadPixel(const uint8_t* bytes) {
  Lanes lanes{};
  for (size_t i = 0; i < PixelBytes; ++i) lanes[i] = bytes[i];
  return lanes;
}

template <size_t PixelBytes>
void StorePixel(uint8_t* bytes, Lanes lanes) {
  for (size_t i = 0; i < PixelBytes; ++i) bytes[i] = static_cast<uint8_t>(lanes[i]);
}

Lanes Absolute(Lanes v) { return v < 0 ? -v : v; }

// Left is a, up b, up-left c: with p = a + b - c, |p - a| = |b - c|,
// |p - b| = |a - c| and |p - c| = |(a - c) + (b - c)|. Ties go to left,
// then up, as in the scalar predictor.
template <size_t PixelBytes>
void UnfilterPixels(uint8_t* row, const uint8_t* previous, size_t count) {
  Lanes left{}, upLeft{};
  for (size_t i = 0; i < count; i += PixelBytes) {
    const Lanes up = LoadPixel<PixelBytes>(previous + i);
    const Lanes fromUp = up - upLeft;
    const Lanes fromLeft = left - upLeft;
    const Lanes pa = Absolute(fromUp);
    const Lanes pb = Absolute(fromLeft);
    const Lanes pc = Absolute(fromUp + fromLeft);
    const Lanes upOrUpLeft = pb <= pc ? up : upLeft;
    const Lanes nearestOfTwo = pb <= pc ? pb : pc;
    const Lanes predicted = pa <= nearestOfTwo ? left : upOrUpLeft;
    left = (LoadPixel<PixelBytes>(row + i) + predicted) & kByteMask;
    StorePixel<PixelBytes>(row + i, left);
    upLeft = up;
  }
}

bool UnfilterPaethByPixel(uint8_t* row, const uint8_t* previous, size_t count, size_t pixelBytes) {
  static_assert(kLaneCount >= 8, "a pixel of up to eight bytes must fit the lanes");
  if (pixelBytes < 2 || pixelBytes > kLaneCount || count % pixelBytes != 0) return false;
  switch (pixelBytes) {
    case 2: UnfilterPixels<2>(row, previous, count); return true;
    case 3: UnfilterPixels<3>(row, previous, count); return true;
    case 4: UnfilterPixels<4>(row, previous, count); return true;
    case 6: UnfilterPixels<6>(row, previous, count); return true;
    case 8: UnfilterPixels<8>(row, previous, count); return true;
    default: return false;
  }
}

#else

bool UnfilterPaethByPixel(uint8_t*, const uint8_t*, size_t, size_t) { return false; }

#endif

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

constexpr uint8_t kLargestPositive = 127;

// A filtered byte's distance from 0 taken as a signed value: 0 to 128, in
// byte arithmetic (256 - byte is the byte negated).
inline uint8_t SignedDistance(uint8_t byte) {
  return byte <= kLargestPositive ? byte : static_cast<uint8_t>(-byte);
}

// The distances of every filter type's output for one row, summed.
struct FilterDistances {
  uint64_t ofType[kLastFilterType + 1] = {};
};

// Bytes summed in 16 bits before they are added to the row's totals: at most
// 128 a byte, a block of 256 bytes stays below 2^16, and the sums stay as
// narrow as the vector lanes that add them.
constexpr size_t kDistanceBlockBytes = 256;

// Adds the distances of bytes [begin, end) under all five filters in one
// pass over the row: the bytes are read once, and the loop keeps no output,
// so the compiler turns it into vector code. FixedPixelBytes is the pixel
// size known when compiling, or 0 to take pixelBytes.
template <size_t FixedPixelBytes>
void AddDistances(const uint8_t* row, const uint8_t* previous, size_t begin, size_t end, size_t pixelBytes,
                  FilterDistances& sums) {
  const size_t stride = FixedPixelBytes != 0 ? FixedPixelBytes : pixelBytes;
  uint16_t none = 0, sub = 0, up = 0, average = 0, paeth = 0;
  const auto add = [&](uint8_t value, uint8_t left, uint8_t above, uint8_t upLeft) {
    none += SignedDistance(value);
    sub += SignedDistance(static_cast<uint8_t>(value - left));
    up += SignedDistance(static_cast<uint8_t>(value - above));
    average += SignedDistance(static_cast<uint8_t>(value - Predict<kFilterAverage>(left, above, upLeft)));
    paeth += SignedDistance(static_cast<uint8_t>(value - PaethPredictor(left, above, upLeft)));
  };
  // The first pixel's bytes have no left neighbours.
  size_t i = begin;
  for (; i < end && i < stride; ++i) add(row[i], 0, previous[i], 0);
  for (; i < end; ++i) add(row[i], row[i - stride], previous[i], previous[i - stride]);
  sums.ofType[kFilterNone] += none;
  sums.ofType[kFilterSub] += sub;
  sums.ofType[kFilterUp] += up;
  sums.ofType[kFilterAverage] += average;
  sums.ofType[kFilterPaeth] += paeth;
}

template <size_t FixedPixelBytes>
FilterDistances RowDistances(const uint8_t* row, const uint8_t* previous, size_t count, size_t pixelBytes) {
  FilterDistances sums;
  for (size_t begin = 0; begin < count; begin += kDistanceBlockBytes) {
    const size_t end = begin + std::min(kDistanceBlockBytes, count - begin);
    AddDistances<FixedPixelBytes>(row, previous, begin, end, pixelBytes, sums);
  }
  return sums;
}

FilterDistances RowDistancesBySize(const uint8_t* row, const uint8_t* previous, size_t count, size_t pixelBytes) {
  switch (pixelBytes) {
    case kRgbPixelBytes:
      return RowDistances<kRgbPixelBytes>(row, previous, count, pixelBytes);
    case kRgbaPixelBytes:
      return RowDistances<kRgbaPixelBytes>(row, previous, count, pixelBytes);
    default:
      return RowDistances<0>(row, previous, count, pixelBytes);
  }
}

}  // namespace

// Written with selections instead of branches: on photographs the choice is
// close to random and mispredicted branches would cost more than the rest.
uint8_t PaethPredictor(uint8_t left, uint8_t up, uint8_t upLeft) {
  // With p = left + up - upLeft: |p - left| = |up - upLeft|, |p - up| =
  // |left - upLeft|, |p - upLeft| = the sum of both differences; all fit
  // 16 bits, which keeps vector lanes narrow where the loop is vectorised.
  const int16_t fromUp = static_cast<int16_t>(up - upLeft);
  const int16_t fromLeft = static_cast<int16_t>(left - upLeft);
  const int16_t pa = static_cast<int16_t>(std::abs(fromUp));
  const int16_t pb = static_cast<int16_t>(std::abs(fromLeft));
  const int16_t pc = static_cast<int16_t>(std::abs(fromUp + fromLeft));
  // Left wins ties, then up.
  const uint8_t upOrUpLeft = pb <= pc ? up : upLeft;
  const int16_t nearestOfTwo = pb <= pc ? pb : pc;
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
      if (!UnfilterPaethByPixel(row, previous, count, pixelBytes))
        UnfilterBySize<kFilterPaeth>(row, previous, count, pixelBytes);
      break;
    default:
      break;  // None
  }
}

uint8_t ChooseAdaptiveFilter(const uint8_t* row, const uint8_t* previous, size_t count, size_t pixelBytes) {
  const FilterDistances sums = RowDistancesBySize(row, previous, count, pixelBytes);
  uint8_t best = kFilterNone;
  for (uint8_t type = kFilterSub; type <= kLastFilterType; ++type)
    if (sums.ofType[type] < sums.ofType[best]) best = type;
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
