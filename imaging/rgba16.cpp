#include "imaging/rgba16.h"

#include <cmath>

namespace talvik {

const float GrayWeights[3] = {0.299f, 0.587f, 0.114f};

uint16_t ColorToGray(const Rgba16& color) {
  const float red = GrayWeights[0] * static_cast<float>(color.red);
  const float green = GrayWeights[1] * static_cast<float>(color.green);
  const float blue = GrayWeights[2] * static_cast<float>(color.blue);
  const float sum = red + green + blue;
  // nearbyint rounds in the default mode, round-to-nearest with ties to even.
  const float rounded = std::nearbyint(sum);
  return rounded > 65535.0f ? 65535 : static_cast<uint16_t>(rounded);
}

}  // namespace talvik
