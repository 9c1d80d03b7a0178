// Byte counts that saturate at UINT64_MAX instead of overflowing: for sizes
// computed from hostile dimensions before anything is allocated, where a
// saturated count is simply refused as too large.
#pragma once

#include <cstdint>
#include <limits>

namespace talvik {

constexpr uint64_t kSaturatedBytes = std::numeric_limits<uint64_t>::max();

constexpr uint64_t SaturatingTimes(uint64_t a, uint64_t b) {
  return b != 0 && a > kSaturatedBytes / b ? kSaturatedBytes : a * b;
}

constexpr uint64_t SaturatingPlus(uint64_t a, uint64_t b) {
  return a > kSaturatedBytes - b ? kSaturatedBytes : a + b;
}

}  // namespace talvik
