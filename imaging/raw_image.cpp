/*
 * Manages the buffers of a raw image and computes where lines and pixels start in them. Positions
 * are counted in bits and then split into byte and bit, because a packed line may start inside a
 * byte. The line length is fixed on construction and shared by both lookups.
 */
#include "imaging/raw_image.h"

#include "imaging/memory_block.h"

namespace talvik {

uint8_t* AllocateRawBuffer(size_t size) {
  // Zero-filled: a raster nobody wrote reads as black and transparent, the
  // same on every run, instead of whatever the allocator left behind.
  return static_cast<uint8_t*>(AllocateZeroedBlock(size));
}

void FreeRawBuffer(uint8_t* buffer) { FreeBlock(buffer); }

void FreeRawImage(RawImage& image) {
  FreeRawBuffer(image.Data);
  FreeRawBuffer(image.Mask);
  FreeRawBuffer(image.PaletteData);
  // Resetting the whole record leaves no pointer to a released buffer behind.
  image = RawImage{};
}

RawImageLineStarts::RawImageLineStarts(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                                       RawImageLineEnd lineEnd, RawImageLineOrder lineOrder)
    : height_(height),
      bitsPerPixel_(bitsPerPixel),
      lineBits_(static_cast<uint64_t>(width) * height == 0 ? 0 : BitsPerLine(width, bitsPerPixel, lineEnd)),
      lineOrder_(lineOrder) {}

RawImagePosition RawImageLineStarts::Line(uint32_t m) const {
  const uint64_t bit = lineBits_ * m;
  return RawImagePosition{static_cast<size_t>(bit / 8), static_cast<uint32_t>(bit % 8)};
}

RawImagePosition RawImageLineStarts::PixelPosition(uint32_t x, uint32_t y) const {
  const uint32_t m = lineOrder_ == RawImageLineOrder::lineTopDown ? y : height_ - 1 - y;
  const uint64_t bit = lineBits_ * m + static_cast<uint64_t>(x) * bitsPerPixel_;
  return RawImagePosition{static_cast<size_t>(bit / 8), static_cast<uint32_t>(bit % 8)};
}

}  // namespace talvik
