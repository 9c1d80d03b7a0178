// Moving pixels of floats between a row group's layout and plain rows. Local
// to each file that includes it, as float_vector.h explains.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "imaging/resample/float_vector.h"

namespace talvik {
namespace {

// Pixels of a row group moved at a time: a tile (this many pixels of all the
// group's rows) stays in the processor's first-level cache meanwhile.
constexpr uint32_t kTilePixels = 64;

// Copies one pixel. Unless Exact, three channels move as four floats: the
// fourth lands on a float the caller writes later or does not use.
template <int Channels, bool Exact>
void CopyPixel(const float* from, float* to) {
  if constexpr (Channels == 3 && !Exact) {
    StoreVector(to, LoadVector<Float4>(from));
  } else {
    std::memcpy(to, from, sizeof(float) * Channels);
  }
}

// Copies `count` pixels, `fromStride` and `toStride` floats apart, four a step.
template <int Channels, bool Exact>
void CopyPixels(const float* from, size_t fromStride, float* to, size_t toStride, uint32_t count) {
  uint32_t x = 0;
  for (; x + 4 <= count; x += 4, from += 4 * fromStride, to += 4 * toStride) {
    CopyPixel<Channels, Exact>(from, to);
    CopyPixel<Channels, Exact>(from + fromStride, to + toStride);
    CopyPixel<Channels, Exact>(from + 2 * fromStride, to + 2 * toStride);
    CopyPixel<Channels, Exact>(from + 3 * fromStride, to + 3 * toStride);
  }
  for (; x < count; ++x, from += fromStride, to += toStride) CopyPixel<Channels, Exact>(from, to);
}

}  // namespace
}  // namespace talvik
