// Stored rows into a row group (see resample_kernels.h). Local to each file
// that includes it, as float_vector.h explains.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "imaging/resample/layout_dispatch.h"
#include "imaging/resample/pixel_copy_kernel.h"
#include "imaging/resample/resample_kernels.h"
#include "imaging/resample/srgb_curve.h"

namespace talvik {
namespace {

template <typename Sample>
Sample StoredSample(const uint8_t* bytes, size_t i) {
  Sample sample;
  std::memcpy(&sample, bytes + i * sizeof(Sample), sizeof(Sample));
  return sample;
}

// Colours through the table, in linear light; alpha as it is.
template <typename Sample, int Channels>
void LinearizeSamples(const uint8_t* bytes, uint32_t pixels, float* floats, const float* toLinear) {
  const size_t count = size_t{pixels} * Channels;
  for (size_t i = 0; i < count; ++i) floats[i] = toLinear[StoredSample<Sample>(bytes, i)];
  if constexpr (HasAlphaChannel(Channels)) {
    for (size_t i = Channels - 1; i < count; i += Channels)
      floats[i] = static_cast<float>(StoredSample<Sample>(bytes, i));
  }
}

template <typename Sample, int Channels, bool Premultiply, bool Linear>
void ConvertSamples(const uint8_t* bytes, uint32_t pixels, float* floats, const SrgbTables* tables) {
  const size_t count = size_t{pixels} * Channels;
  if constexpr (Linear) {
    LinearizeSamples<Sample, Channels>(bytes, pixels, floats, tables->toLinear);
  } else {
    for (size_t i = 0; i < count; ++i) floats[i] = static_cast<float>(StoredSample<Sample>(bytes, i));
  }
  if constexpr (Premultiply) {
    constexpr float kToUnit = 1.0f / std::numeric_limits<Sample>::max();
    for (uint32_t x = 0; x < pixels; ++x, floats += Channels) {
      const float scale = floats[Channels - 1] * kToUnit;
      for (int c = 0; c < Channels - 1; ++c) floats[c] *= scale;
    }
  }
}

// Writes a converted tile into the group, pixel after pixel and row after
// row. `Count` is a constant for whole groups, so that the rows' loop unrolls.
template <int Channels, typename Count, uint32_t kTileFloats>
void PlaceTile(const float (*tiles)[kTileFloats], Count count, uint32_t pixels, float* to) {
  constexpr uint32_t kGroupPixelFloats = GroupPixelFloats(Channels);
  for (uint32_t x = 0; x < pixels; ++x, to += kGroupPixelFloats)
    for (uint32_t r = 0; r < count; ++r) CopyPixel<Channels, false>(tiles[r] + x * Channels, to + r * Channels);
}

// Tile by tile: every row's part of a tile is converted first, then the
// group's tile is written pixel after pixel, row after row, in the order of
// its memory. Three floats of a pixel move as four; the fourth lands where
// the next row's (or the next pixel's first row's) first sample is written
// next, or, after the group's last pixel, on the group's spare float.
template <typename Sample, int Channels, bool Premultiply, bool Linear>
void LoadGroup(const uint8_t* const* rows, uint32_t count, uint32_t width, float* group, const SrgbTables* tables) {
  constexpr uint32_t kRows = GroupRows(Channels);
  constexpr uint32_t kGroupPixelFloats = GroupPixelFloats(Channels);
  constexpr uint32_t kTileFloats = (kTilePixels + 1) * Channels;
  if constexpr (Channels == 1 && !Linear) {
    // Grey samples go straight into the group, tile by tile: a sample a
    // float, where the tiles' conversion costs more than it saves (it
    // does not for wider pixels).
    for (uint32_t start = 0; start < width; start += kTilePixels) {
      const uint32_t pixels = width - start < kTilePixels ? width - start : kTilePixels;
      float* tile = group + size_t{start} * kGroupPixelFloats;
      for (uint32_t r = 0; r < count; ++r) {
        const uint8_t* bytes = rows[r] + size_t{start} * Channels * sizeof(Sample);
        float* to = tile + r * Channels;
        for (uint32_t x = 0; x < pixels; ++x, to += kGroupPixelFloats, bytes += Channels * sizeof(Sample))
          for (int c = 0; c < Channels; ++c) to[c] = static_cast<float>(StoredSample<Sample>(bytes, c));
      }
    }
    return;
  }
  float tiles[kRows][kTileFloats] = {};
  for (uint32_t start = 0; start < width; start += kTilePixels) {
    const uint32_t pixels = width - start < kTilePixels ? width - start : kTilePixels;
    for (uint32_t r = 0; r < count; ++r)
      ConvertSamples<Sample, Channels, Premultiply, Linear>(rows[r] + size_t{start} * Channels * sizeof(Sample),
                                                            pixels, tiles[r], tables);
    float* to = group + size_t{start} * kGroupPixelFloats;
    if (count == kRows)
      PlaceTile<Channels>(tiles, std::integral_constant<uint32_t, kRows>{}, pixels, to);
    else
      PlaceTile<Channels>(tiles, count, pixels, to);
  }
}

}  // namespace
}  // namespace talvik
