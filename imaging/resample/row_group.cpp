/*
 * Converts stored source rows to the interleaved floats of a row group, with the sample type,
 * channel count and premultiplying fixed as template arguments so that the pixel loop tests none
 * of them.
 */
#include "imaging/resample/row_group.h"

#include <cstring>
#include <limits>

#include "imaging/resample/layout_dispatch.h"

namespace talvik {
namespace {

template <typename Sample, int Channels, bool Premultiply>
void LoadRow(const uint8_t* bytes, uint32_t width, uint32_t lane, float* group) {
  constexpr uint32_t kStride = GroupPixelFloats(Channels);
  constexpr float kToUnit = 1.0f / std::numeric_limits<Sample>::max();
  // Pixels of one row lie a whole stride apart, with other lanes between: for 3 channels the
  // stride is 48, so lane 2 fills floats 6 to 8, then 54 to 56.
  float* to = group + size_t{lane} * Channels;
  for (uint32_t x = 0; x < width; ++x, bytes += Channels * sizeof(Sample), to += kStride) {
    Sample samples[Channels];
    std::memcpy(samples, bytes, sizeof samples);
    if constexpr (Premultiply) {
      const float scale = static_cast<float>(samples[Channels - 1]) * kToUnit;
      for (int c = 0; c < Channels - 1; ++c) to[c] = static_cast<float>(samples[c]) * scale;
      // Alpha stays in levels.
      to[Channels - 1] = static_cast<float>(samples[Channels - 1]);
    } else {
      for (int c = 0; c < Channels; ++c) to[c] = static_cast<float>(samples[c]);
    }
  }
}

}  // namespace

GroupLoader ChooseGroupLoader(const RowLayout& layout, bool premultiply) {
  return WithSampleAndChannels(layout, [premultiply]<typename Sample, int Channels>() -> GroupLoader {
    if constexpr (HasAlphaChannel(Channels))
      if (premultiply) return &LoadRow<Sample, Channels, true>;
    return &LoadRow<Sample, Channels, false>;
  });
}

}  // namespace talvik
