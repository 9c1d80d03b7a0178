#include "codecs/png/png_paeth_rows.h"


namespace talvik::png {

#if defined(__GNUC__)

namespace {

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

}  // namespace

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

}  // namespace talvik::png
