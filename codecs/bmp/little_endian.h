// Little-endian integers inside byte buffers, as BMP stores them.
#pragma once

#include <cstdint>

namespace talvik::bmp {

// Joins and splits integers a byte at a time, lowest first, so neither the host's byte order nor
// the buffer's alignment matters: bytes 0x34 0x12 read as 0x1234.
inline uint16_t ReadLE16(const uint8_t* bytes) {
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline uint32_t ReadLE32(const uint8_t* bytes) {
  // Widened before shifting: a byte promotes to signed int, where 0x80 << 24 would reach the sign
  // bit.
  return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

inline void WriteLE16(uint8_t* bytes, uint16_t value) {
  bytes[0] = static_cast<uint8_t>(value);
  bytes[1] = static_cast<uint8_t>(value >> 8);
}

inline void WriteLE32(uint8_t* bytes, uint32_t value) {
  bytes[0] = static_cast<uint8_t>(value);
  bytes[1] = static_cast<uint8_t>(value >> 8);
  bytes[2] = static_cast<uint8_t>(value >> 16);
  bytes[3] = static_cast<uint8_t>(value >> 24);
}

}  // namespace talvik::bmp
