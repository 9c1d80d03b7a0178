// Integers stored most significant byte first (PNG chunks, HEIF boxes,
// big-endian EXIF).
#pragma once

#include <cstdint>

namespace talvik {

// Converts between integers and bytes by shifts, so the result is the same on any processor and
// the bytes need no alignment: 0x12, 0x34 reads as 0x1234.
inline uint16_t ReadBigEndian16(const uint8_t* bytes) {
  return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
}

inline uint32_t ReadBigEndian32(const uint8_t* bytes) {
  // Each byte is widened to unsigned first, as a top byte of 0x80 or more shifted by 24 would
  // overflow int.
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

inline void WriteBigEndian16(uint8_t* bytes, uint16_t value) {
  bytes[0] = static_cast<uint8_t>(value >> 8);
  bytes[1] = static_cast<uint8_t>(value);
}

inline void WriteBigEndian32(uint8_t* bytes, uint32_t value) {
  bytes[0] = static_cast<uint8_t>(value >> 24);
  bytes[1] = static_cast<uint8_t>(value >> 16);
  bytes[2] = static_cast<uint8_t>(value >> 8);
  bytes[3] = static_cast<uint8_t>(value);
}

}  // namespace talvik
