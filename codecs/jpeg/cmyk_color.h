// Colour of a CMYK sample set as the JPEG reader stores it.
#pragma once

#include <cstdint>

#include "imaging/rgba16.h"

namespace talvik {

// Red, green and blue samples of a CMYK pixel, before widening.
struct RgbSamples {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

// The grey part common to c, m and y (limited so that it and k together do
// not exceed full ink) is taken out of each; the samples are used as the
// library delivers them, nothing is inverted.
constexpr RgbSamples CmykToSamples(uint8_t c, uint8_t m, uint8_t y, uint8_t k) {
  constexpr int kFullInk = 255;
  int n = c < m ? c : m;
  if (y < n) n = y;
  if (n + k > kFullInk) n = kFullInk - k;
  return RgbSamples{static_cast<uint8_t>(c - n), static_cast<uint8_t>(m - n), static_cast<uint8_t>(y - n)};
}

// An 8-bit sample v becomes the channel value v x 256 (the JPEG reader's
// widening: 255 gives 65280).
constexpr uint16_t WidenJpegSample(uint8_t sample) { return static_cast<uint16_t>(sample << 8); }

// CmykToSamples widened to a colour, opaque.
constexpr Rgba16 CmykToColor(uint8_t c, uint8_t m, uint8_t y, uint8_t k) {
  const RgbSamples s = CmykToSamples(c, m, y, k);
  return MakeColor(WidenJpegSample(s.red), WidenJpegSample(s.green), WidenJpegSample(s.blue));
}

}  // namespace talvik
