// BMP files described field by field, for the tests and the fuzz seeds.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tests/support/fixture_bytes.h"

namespace talvik::testing {

// A BMP file described field by field. Bytes() lays out the file header, the
// info header (masks from its byte 40 on), the palette and the pixel data.
// The 12-byte core header takes 16-bit sizes and 3-byte palette entries.
struct BmpFixture {
  uint32_t headerSize = 40;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t bitCount = 24;
  uint32_t compression = 0;
  uint32_t colorsUsed = 0;
  std::vector<uint32_t> masks;    // red, green, blue (, alpha)
  std::vector<uint32_t> palette;  // 0x00RRGGBB each
  std::vector<uint8_t> pixels;    // the stored pixel data
  std::optional<uint32_t> dataOffset;  // default: where the pixel data starts

  std::vector<uint8_t> Bytes() const;
};

// Stored lines, each padded with zeros to a multiple of four bytes.
std::vector<uint8_t> Lines(const std::vector<std::vector<uint8_t>>& lines);

}  // namespace talvik::testing
