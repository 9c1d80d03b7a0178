#include "imaging/resample/sample_output.h"

#include <cstring>
#include <limits>

#include "imaging/resample/layout_dispatch.h"

namespace talvik {
namespace {

template <typename Sample>
Sample RoundToSample(float value) {
  constexpr float kMax = std::numeric_limits<Sample>::max();
  // Comparisons written so that NaN, which no input makes, would still land in range.
  const float held = value > 0.0f ? (value < kMax ? value : kMax) : 0.0f;
  return static_cast<Sample>(held + 0.5f);
}

template <typename Sample, int Channels, bool Premultiplied>
void StoreRow(const float* values, uint32_t width, uint8_t* bytes) {
  constexpr float kMax = std::numeric_limits<Sample>::max();
  for (uint32_t x = 0; x < width; ++x, values += Channels, bytes += Channels * sizeof(Sample)) {
    float pixel[Channels];
    for (int c = 0; c < Channels; ++c) pixel[c] = values[c];
    if constexpr (Premultiplied) {
      const float alpha = pixel[Channels - 1];
      const float scale = alpha > 0.0f ? kMax / alpha : 0.0f;
      for (int c = 0; c < Channels - 1; ++c) pixel[c] *= scale;
    }
    Sample samples[Channels];
    for (int c = 0; c < Channels; ++c) samples[c] = RoundToSample<Sample>(pixel[c]);
    std::memcpy(bytes, samples, sizeof samples);
  }
}

}  // namespace

RowStorer ChooseRowStorer(const RowLayout& layout, bool premultiplied) {
  return WithSampleAndChannels(layout, [premultiplied]<typename Sample, int Channels>() -> RowStorer {
    if constexpr (HasAlphaChannel(Channels))
      if (premultiplied) return &StoreRow<Sample, Channels, true>;
    return &StoreRow<Sample, Channels, false>;
  });
}

}  // namespace talvik
