// The bits of a byte: for the bytes that bit-packed pixels take, and for
// moving an 8-bit sample to and from the high byte of a 16-bit one.
#pragma once

#include <cstdint>

namespace talvik {

inline constexpr uint32_t kBitsPerByte = 8;

}  // namespace talvik
