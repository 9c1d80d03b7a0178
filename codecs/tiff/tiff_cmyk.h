// CMYK inks made RGB by the plain rule, for want of a profile: each colour
// is the light its ink and black both let through.
#pragma once

#include <cstdint>

namespace talvik {

// c, m, y and k run from 0 (no ink) to maxValue (full ink); the answer is
// the red, green or blue level of ink `ink` on the same scale.
constexpr uint32_t CmykToRgbLevel(uint32_t ink, uint32_t black, uint32_t maxValue) {
  return ((maxValue - ink) * (maxValue - black) + maxValue / 2) / maxValue;
}

}  // namespace talvik
