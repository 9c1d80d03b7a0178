// A raw image: a layout description and the buffers it describes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/raw_image_description.h"

namespace talvik {

struct RawImage {
  RawImageDescription Description;
  uint8_t* Data = nullptr;
  size_t DataSize = 0;
  uint8_t* Mask = nullptr;
  size_t MaskSize = 0;
  uint8_t* PaletteData = nullptr;
  size_t PaletteSize = 0;
};

// Buffers of a raw image are allocated with AllocateRawBuffer and released
// with FreeRawBuffer; FreeRawImage releases all three and empties the record.
uint8_t* AllocateRawBuffer(size_t size);
void FreeRawBuffer(uint8_t* buffer);
void FreeRawImage(RawImage& image);

struct RawImagePosition {
  size_t Byte = 0;  // byte index in the buffer
  uint32_t Bit = 0;  // 0..7, counted from the least significant bit
};

// Where the memory lines of a buffer start. Computed, not stored: a table
// would cost more memory than the pixels of a tall narrow image.
class RawImageLineStarts {
public:
  RawImageLineStarts() = default;
  RawImageLineStarts(uint32_t width, uint32_t height, uint32_t bitsPerPixel, RawImageLineEnd lineEnd,
                     RawImageLineOrder lineOrder);

  bool Empty() const { return lineBits_ == 0 || height_ == 0; }
  // Position of pixel (x, y), y counted from the top.
  RawImagePosition PixelPosition(uint32_t x, uint32_t y) const;
  // Position of memory line m.
  RawImagePosition Line(uint32_t m) const;

private:
  uint32_t height_ = 0;
  uint32_t bitsPerPixel_ = 0;
  uint64_t lineBits_ = 0;
  RawImageLineOrder lineOrder_ = RawImageLineOrder::lineTopDown;
};

}  // namespace talvik
