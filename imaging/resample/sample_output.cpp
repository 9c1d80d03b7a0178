#include "imaging/resample/sample_output.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "imaging/resample/layout_dispatch.h"

namespace talvik {
namespace {

// Samples converted per step; a block of them is copied to the row at once.
constexpr size_t kBlockSamples = 64;

template <typename Sample>
void RoundBlock(const float* values, size_t count, uint8_t* bytes) {
  constexpr float kMax = std::numeric_limits<Sample>::max();
  // Held to the range before the conversion, which must never see a value
  // outside it; +0.5 and truncation round halves up.
  int32_t levels[kBlockSamples];
  for (size_t i = 0; i < count; ++i) levels[i] = static_cast<int32_t>(std::min(std::max(values[i] + 0.5f, 0.0f), kMax));
  Sample samples[kBlockSamples];
  for (size_t i = 0; i < count; ++i) samples[i] = static_cast<Sample>(levels[i]);
  std::memcpy(bytes, samples, count * sizeof(Sample));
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

template <typename Sample, int Channels, bool Premultiplied>
void StoreRow(float* values, uint32_t width, uint8_t* bytes) {
  if constexpr (Premultiplied) Unpremultiply<Channels>(values, width, std::numeric_limits<Sample>::max());
  const size_t count = size_t{width} * Channels;
  for (size_t start = 0; start < count; start += kBlockSamples)
    RoundBlock<Sample>(values + start, std::min(kBlockSamples, count - start), bytes + start * sizeof(Sample));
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
