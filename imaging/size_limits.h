// Limits that keep a hostile file from asking for absurd amounts of memory.
#pragma once

#include <cstdint>

namespace talvik {

// The largest pixel buffer any image may hold: 1 GiB.
constexpr uint64_t kMaxRasterBytes = uint64_t{1} << 30;

// Raises ImageException "Image too large (W x H)".
[[noreturn]] void RaiseImageTooLarge(int64_t width, int64_t height);

// Raises "Image too large" unless width x height items of itemBytes each fit
// into kMaxRasterBytes. The product is never formed where it could overflow.
void CheckRasterSize(int64_t width, int64_t height, uint64_t itemBytes);

}  // namespace talvik
