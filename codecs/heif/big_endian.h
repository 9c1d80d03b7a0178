// Box fields and EXIF offsets are stored most significant byte first.
#pragma once

#include <cstdint>

namespace talvik {

inline uint32_t BigEndian32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

}  // namespace talvik
