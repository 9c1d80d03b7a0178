/*
 * Works out row sizes and pass geometry from the header's colour type, depth, size and interlace
 * method. SampleLayoutOf gives the layout that RowBytes turns into bytes, and PassesOf gives the
 * grid of pixels each pass covers.
 */
#include "codecs/png/png_layout.h"

#include "imaging/bits_per_byte.h"

namespace talvik::png {

namespace {

// Samples per pixel by colour type.
uint8_t ChannelCount(uint8_t colorType) {
  switch (colorType) {
    case kColorTypeRgb:
      return 3;
    case kColorTypeGrayAlpha:
      return 2;
    case kColorTypeRgba:
      return 4;
    default:
      return 1;  // gray and palette
  }
}

struct Adam7Pass {
  uint32_t startX, startY, stepX, stepY;
};

constexpr Adam7Pass kAdam7[] = {
    {0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2},
};

// Counts the positions start, start + step, ... below size, for start < step. With start 4 and
// step 8, a size of 5 gives 0 + 1 = 1 and a size of 4 gives 0, an empty pass. Nothing is added to
// size, so large sides cannot overflow.
uint32_t CountInPass(uint32_t size, uint32_t start, uint32_t step) {
  return size / step + (size % step > start ? 1 : 0);
}

}  // namespace

bool IsStandardFormat(uint8_t colorType, uint8_t bitDepth) {
  switch (colorType) {
    case kColorTypeGray:
      return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
    case kColorTypePalette:
      return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
    case kColorTypeRgb:
    case kColorTypeGrayAlpha:
    case kColorTypeRgba:
      return bitDepth == 8 || bitDepth == 16;
    default:
      return false;
  }
}

// The depth must not be 0, which would divide by zero. Standard depths below 8 have one channel,
// so only whole-byte depths need the channel count: RGBA at 16 bits gives 4 * 2 = 8 bytes.
SampleLayout SampleLayoutOf(uint8_t colorType, uint8_t bitDepth) {
  SampleLayout layout;
  layout.bitDepth = bitDepth;
  if (bitDepth < kBitsPerByte) {
    layout.pixelBytes = 1;
    layout.pixelsPerByte = static_cast<uint8_t>(kBitsPerByte / bitDepth);
  } else {
    layout.pixelBytes = static_cast<uint8_t>(ChannelCount(colorType) * (bitDepth / kBitsPerByte));
    layout.pixelsPerByte = 1;
  }
  return layout;
}

uint64_t RowBytes(uint64_t pixels, const SampleLayout& layout) {
  // Rounds up to whole bytes: 10 pixels at depth 1 take (10 + 7) / 8 = 2.
  if (layout.pixelsPerByte > 1) return (pixels + layout.pixelsPerByte - 1) / layout.pixelsPerByte;
  return pixels * layout.pixelBytes;
}

std::vector<PngPass> PassesOf(uint32_t width, uint32_t height, uint8_t interlaceMethod) {
  std::vector<PngPass> passes;
  if (interlaceMethod != kInterlaceAdam7) {
    passes.push_back(PngPass{0, 0, 1, 1, height, width});
    return passes;
  }
  for (const Adam7Pass& a : kAdam7)
    passes.push_back(PngPass{a.startX, a.startY, a.stepX, a.stepY, CountInPass(height, a.startY, a.stepY),
                             CountInPass(width, a.startX, a.stepX)});
  return passes;
}

}  // namespace talvik::png
