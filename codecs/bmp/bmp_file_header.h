// The two headers that start every BMP file this codec writes (the 14-byte
// file header and the 40-byte info header), and the size of a stored line:
// shared by the whole-image writer and the row encoder.
#pragma once

#include <cstdint>

#include "imaging/stream.h"

namespace talvik {

struct BmpFileFields {
  uint32_t width = 0;
  uint32_t height = 0;  // positive: the lines are stored bottom up
  uint16_t bitCount = 0;
  uint32_t compression = 0;
  uint32_t imageSize = 0;   // bytes of the stored lines
  uint32_t dataOffset = 0;  // headers, colour table or masks: where the lines start
  int32_t pixelsPerMeterX = 0;
  int32_t pixelsPerMeterY = 0;
  uint32_t colorsUsed = 0;
};

// Writes both headers at the stream's position.
void WriteBmpHeaders(Stream& stream, const BmpFileFields& fields);

// Bytes of one stored line of width pixels at the depth, padded to four bytes.
uint64_t BmpLineSize(uint8_t colorDepth, uint32_t width);

// Raises "Image too large (W x H)" when a file of dataOffset + imageSize
// bytes would not fit the headers' 32-bit size fields.
void CheckBmpFileSize(uint32_t width, uint32_t height, uint64_t dataOffset, uint64_t imageSize);

}  // namespace talvik
