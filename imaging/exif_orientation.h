// The orientation tag of an EXIF block, read from hostile bytes: every offset
// and count is checked against the block, so nothing outside it is read.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace talvik {

// What an APP1 payload of EXIF data starts with, before its TIFF header.
inline constexpr std::array<uint8_t, 6> kJpegExifPrefix{'E', 'x', 'i', 'f', 0, 0};

// True when the APP1 payload starts with "Exif\0\0" (other APP1 blocks hold
// other data, such as XMP).
bool IsExifPayload(std::span<const uint8_t> payload);

// The orientation (1 to 8, see imaging/orientation.h) that an APP1 payload
// holds: the bytes after the marker's length field, which start with
// "Exif\0\0" and a TIFF header (byte order "II" or "MM", 42, the offset of
// the first directory). The first directory's first entry with tag 0x0112,
// type SHORT and count 1 gives the value. Answers 1 when the block is not
// EXIF, is cut short or malformed, or holds no such entry or another value.
int ExifOrientation(std::span<const uint8_t> payload);

}  // namespace talvik
