// Filtered floats back to stored samples (see ResampleKernels::storeRow).
// Local to each file that includes it, as float_vector.h explains.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "imaging/resample/float_vector.h"
#include "imaging/resample/layout_dispatch.h"
#include "imaging/resample/srgb_encoding_kernel.h"

namespace talvik {
namespace {

// Held to the range before the conversion, which must never see a value
// outside it; +0.5 and truncation round halves up.
template <typename Sample>
Sample RoundSample(float value) {
  constexpr float kMax = std::numeric_limits<Sample>::max();
  return static_cast<Sample>(static_cast<int32_t>(Smaller(Larger(value + 0.5f, 0.0f), kMax)));
}

template <typename Sample>
void RoundSamples(const float* values, size_t count, uint8_t* bytes) {
  for (size_t i = 0; i < count; ++i) {
    const Sample sample = RoundSample<Sample>(values[i]);
    std::memcpy(bytes + i * sizeof(Sample), &sample, sizeof(Sample));
  }
}

// Linear colours encoded with the sRGB curve; alpha rounded as it is.
template <typename Sample, int Channels>
void EncodeSamples(const float* values, uint32_t width, uint8_t* bytes, const SrgbTables& tables) {
  constexpr int kColours = HasAlphaChannel(Channels) ? Channels - 1 : Channels;
  for (uint32_t x = 0; x < width; ++x) {
    for (int c = 0; c < Channels; ++c, ++values, bytes += sizeof(Sample)) {
      const Sample sample = c < kColours ? EncodeSrgb<Sample>(*values, tables) : RoundSample<Sample>(*values);
      std::memcpy(bytes, &sample, sizeof(Sample));
    }
  }
}

// A pixel whose alpha rounds to 0 is fully transparent: its colour is set to
// 0 rather than divided by an alpha that small, which would blow it up.
template <int Channels>
void Unpremultiply(float* values, uint32_t width, float maximum) {
  for (uint32_t x = 0; x < width; ++x, values += Channels) {
    const float alpha = values[Channels - 1];
    const float scale = alpha >= 0.5f ? maximum / alpha : 0.0f;
    for (int c = 0; c < Channels - 1; ++c) values[c] *= scale;
  }
}

template <typename Sample, int Channels, bool Premultiplied, bool Linear>
void StoreRow(float* values, uint32_t width, uint8_t* bytes, const SrgbTables* tables) {
  constexpr float kMax = std::numeric_limits<Sample>::max();
  if constexpr (Premultiplied) Unpremultiply<Channels>(values, width, kMax);
  if constexpr (Linear)
    EncodeSamples<Sample, Channels>(values, width, bytes, *tables);
  else
    RoundSamples<Sample>(values, size_t{width} * Channels, bytes);
}

}  // namespace
}  // namespace talvik
