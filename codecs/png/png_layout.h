// How the pixels of a PNG image lie in the inflated data: bytes per pixel,
// sub-byte packing and the passes (one plain pass or the seven of Adam7).
#pragma once

#include <cstdint>
#include <vector>

#include "codecs/png/png_constants.h"

namespace talvik::png {

// True for the colour type and bit depth combinations of the PNG standard.
bool IsStandardFormat(uint8_t colorType, uint8_t bitDepth);

struct SampleLayout {
  uint8_t bitDepth = 8;
  uint8_t pixelBytes = 1;     // bytes per pixel as the filters count them (1 for sub-byte depths)
  uint8_t pixelsPerByte = 1;  // 8, 4, 2 for depths 1, 2, 4; otherwise 1
};

// The layout of a standard format.
SampleLayout SampleLayoutOf(uint8_t colorType, uint8_t bitDepth);

// Bytes of a row of the given number of pixels, without its filter byte.
uint64_t RowBytes(uint64_t pixels, const SampleLayout& layout);

struct PngPass {
  uint32_t startX = 0;
  uint32_t startY = 0;
  uint32_t stepX = 1;
  uint32_t stepY = 1;
  uint32_t rows = 0;
  uint32_t pixels = 0;  // per row

  // The pass covers whole image rows (every x, in order).
  bool FullRows() const { return startX == 0 && stepX == 1; }
};

// The passes of the image in decoding order: one for a plain image, seven for
// Adam7 (some of them empty in small images).
std::vector<PngPass> PassesOf(uint32_t width, uint32_t height, uint8_t interlaceMethod);

}  // namespace talvik::png
