// The sRGB transfer curve (the piecewise curve of IEC 61966-2-1), for
// resampling in linear light: its exact form in double precision, and the
// tables that the resampler's kernels read (srgb_encoding_kernel.h).
#pragma once

#include <cstdint>

namespace talvik {

// An encoded value (0 to 1) to linear light (0 to 1), and back.
double SrgbToLinear(double encoded);
double LinearToSrgb(double linear);

// 8-bit samples are encoded bucket by bucket: a linear value v (in levels,
// 0 to 255) falls into bucket floor(v * kSrgbBucketsPerLevel). No bucket
// holds more than one boundary between levels: the closest ones, on the
// curve's straight start, lie 1 / 12.92 of a level apart.
constexpr uint32_t kSrgbBucketsPerLevel = 16;
constexpr uint32_t kSrgbBuckets = 255 * kSrgbBucketsPerLevel + 1;

// 16-bit samples are encoded by interpolating the curve linearly between
// kSrgbKnots + 1 points evenly spread over 0 to 65535: off the exact curve
// by less than a tenth of a level.
constexpr uint32_t kSrgbKnots = 16384;

// The tables for samples of one size. Linear values are in levels (0 to the
// sample's maximum), as the resampler's floats are.
struct SrgbTables {
  const float* toLinear;  // per stored sample value
  // 8-bit: the level at each bucket's start, and the smallest value in the
  // bucket that rounds to the next level (a value above the bucket where
  // none does).
  const uint8_t* bucketLevels;
  const float* bucketThresholds;
  // 16-bit: the encoded values, in levels, at the knots.
  const float* knots;
};

// The tables for 1- or 2-byte samples, made on first use and kept for the
// process (some 20 KiB for 8-bit samples, 320 KiB for 16-bit ones).
const SrgbTables& SrgbTablesFor(uint32_t sampleBytes);

}  // namespace talvik
