// Stored rows into a row group (see resample_kernels.h). Local to each file
// that includes it, as float_vector.h explains.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "imaging/resample/pixel_copy_kernel.h"
#include "imaging/resample/resample_kernels.h"

namespace talvik {
namespace {

template <typename Sample, int Channels, bool Premultiply>
void ConvertSamples(const uint8_t* bytes, uint32_t pixels, float* floats) {
  const size_t count = size_t{pixels} * Channels;
  if constexpr (sizeof(Sample) == 1) {
    for (size_t i = 0; i < count; ++i) floats[i] = static_cast<float>(bytes[i]);
  } else {
    for (size_t i = 0; i < count; ++i) {
      Sample sample;
      std::memcpy(&sample, bytes + i * sizeof(Sample), sizeof(Sample));
      floats[i] = static_cast<float>(sample);
    }
  }
  if constexpr (Premultiply) {
    constexpr float kToUnit = 1.0f / std::numeric_limits<Sample>::max();
    for (uint32_t x = 0; x < pixels; ++x, floats += Channels) {
      const float scale = floats[Channels - 1] * kToUnit;
      for (int c = 0; c < Channels - 1; ++c) floats[c] *= scale;
    }
  }
}

// Copies converted pixels into row `lane` of the group. `floats` has room
// for one pixel more than `pixels`. Three floats of a pixel move as four,
// the fourth landing on the next row's first sample, which is written when
// that row comes; the group's last row has no next row in its pixel and
// moves exactly three.
template <int Channels>
void PlaceSamples(const float* floats, uint32_t pixels, uint32_t lane, float* group) {
  constexpr uint32_t kStride = GroupPixelFloats(Channels);
  constexpr uint32_t kLastLane = GroupRows(Channels) - 1;
  float* to = group + size_t{lane} * Channels;
  if (lane < kLastLane)
    CopyPixels<Channels, false>(floats, Channels, to, kStride, pixels);
  else
    CopyPixels<Channels, true>(floats, Channels, to, kStride, pixels);
}

template <typename Sample, int Channels, bool Premultiply>
void LoadGroup(const uint8_t* const* rows, uint32_t count, uint32_t width, float* group) {
  constexpr uint32_t kGroupPixelFloats = GroupPixelFloats(Channels);
  float tile[(kTilePixels + 1) * Channels] = {};
  for (uint32_t start = 0; start < width; start += kTilePixels) {
    const uint32_t pixels = width - start < kTilePixels ? width - start : kTilePixels;
    float* groupTile = group + size_t{start} * kGroupPixelFloats;
    for (uint32_t r = 0; r < count; ++r) {
      ConvertSamples<Sample, Channels, Premultiply>(rows[r] + size_t{start} * Channels * sizeof(Sample), pixels, tile);
      PlaceSamples<Channels>(tile, pixels, r, groupTile);
    }
  }
}

}  // namespace
}  // namespace talvik
