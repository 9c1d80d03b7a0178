// The colour record of the image model: four 16-bit channels, 0xFFFF is full
// intensity and full opacity.
#pragma once

#include <cstdint>

namespace talvik {

struct Rgba16 {
  uint16_t red = 0;
  uint16_t green = 0;
  uint16_t blue = 0;
  uint16_t alpha = 0;
};

constexpr uint16_t AlphaOpaque = 0xFFFF;
constexpr uint16_t AlphaTransparent = 0;

constexpr Rgba16 ColorTransparent{0, 0, 0, 0};
constexpr Rgba16 ColorBlack{0, 0, 0, AlphaOpaque};
constexpr Rgba16 ColorWhite{0xFFFF, 0xFFFF, 0xFFFF, AlphaOpaque};

constexpr Rgba16 MakeColor(uint16_t red, uint16_t green, uint16_t blue, uint16_t alpha = AlphaOpaque) {
  return Rgba16{red, green, blue, alpha};
}

constexpr bool ColorsEqual(const Rgba16& a, const Rgba16& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// Weights of red, green and blue for ColorToGray; set once at start-up.
extern const float GrayWeights[3];

// Weighted gray value in single precision, rounded to nearest (ties to even),
// limited to 65535.
uint16_t ColorToGray(const Rgba16& color);

}  // namespace talvik
