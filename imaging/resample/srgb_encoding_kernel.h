// Linear floats (in levels) to sRGB-encoded samples, with the tables of
// srgb_curve.h. Local to each file that includes it, as float_vector.h
// explains.
#pragma once

#include <cstdint>
#include <limits>

#include "imaging/resample/float_vector.h"
#include "imaging/resample/srgb_curve.h"

namespace talvik {
namespace {

// The level the exact curve rounds to (half up), for any float: the value
// is held to 0 to 255, and its bucket tells the level below the bucket's
// one boundary and where that boundary lies.
inline uint8_t EncodeSrgb8(float value, const SrgbTables& tables) {
  constexpr float kMaximum = std::numeric_limits<uint8_t>::max();
  constexpr auto kBucketsPerLevel = static_cast<float>(kSrgbBucketsPerLevel);
  const float level = Smaller(Larger(value, 0.0f), kMaximum);
  const auto bucket = static_cast<int32_t>(level * kBucketsPerLevel);
  return static_cast<uint8_t>(tables.bucketLevels[bucket] + (level >= tables.bucketThresholds[bucket] ? 1 : 0));
}

// Within a level of the exact curve: the curve interpolated between two
// knots, then rounded half up.
inline uint16_t EncodeSrgb16(float value, const SrgbTables& tables) {
  constexpr float kMaximum = std::numeric_limits<uint16_t>::max();
  constexpr auto kKnotsPerLevel = static_cast<float>(static_cast<double>(kSrgbKnots) / kMaximum);
  constexpr auto kLastSpan = static_cast<int32_t>(kSrgbKnots - 1);
  const float position = Smaller(Larger(value, 0.0f), kMaximum) * kKnotsPerLevel;
  const auto truncated = static_cast<int32_t>(position);
  const int32_t knot = truncated < kLastSpan ? truncated : kLastSpan;
  const float fraction = position - static_cast<float>(knot);
  const float low = tables.knots[knot];
  const float encoded = low + fraction * (tables.knots[knot + 1] - low);
  return static_cast<uint16_t>(static_cast<int32_t>(Smaller(encoded + 0.5f, kMaximum)));
}

template <typename Sample>
Sample EncodeSrgb(float value, const SrgbTables& tables) {
  if constexpr (sizeof(Sample) == 1)
    return EncodeSrgb8(value, tables);
  else
    return EncodeSrgb16(value, tables);
}

}  // namespace
}  // namespace talvik
