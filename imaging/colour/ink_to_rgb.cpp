/*
 * Turns four-ink rows into RGB by plain arithmetic, pixel by pixel.
 */
#include "imaging/colour/ink_to_rgb.h"

namespace talvik {

namespace {

constexpr unsigned kFull = 255;
constexpr unsigned kInks = 4;
constexpr unsigned kPrimaries = 3;
constexpr unsigned kBlack = 3;

uint8_t Light(unsigned ink, unsigned black) {
  // Half the divisor is added to round: ink 128 under black 64 gives (127 x 191 + 127) / 255 = 95.
  return static_cast<uint8_t>(((kFull - ink) * (kFull - black) + kFull / 2) / kFull);
}

}  // namespace

void InkToRgb(const uint8_t* ink, uint8_t* rgb, uint32_t pixels) {
  for (uint32_t i = 0; i < pixels; ++i, ink += kInks, rgb += kPrimaries) {
    for (unsigned c = 0; c < kPrimaries; ++c) rgb[c] = Light(ink[c], ink[kBlack]);
  }
}

}  // namespace talvik
