// The colour accessors of the raster store: chosen once per layout, then
// called per pixel through plain function pointers.
#pragma once

#include <cstdint>

#include "imaging/channel_bits.h"
#include "imaging/raw_image.h"
#include "imaging/rgba16.h"

namespace talvik {

// Byte offsets of the channels inside a pixel of a byte-aligned 8-bit-per-
// channel layout; alpha is -1 when the layout has none.
struct DirectPixelLayout {
  uint8_t bytesPerPixel = 0;
  int8_t red = 0;
  int8_t green = 0;
  int8_t blue = 0;
  int8_t alpha = -1;
};

// Byte offsets of the standard order inside a pixel: blue, green, red, alpha.
constexpr int8_t kBlueByte = 0;
constexpr int8_t kGreenByte = 1;
constexpr int8_t kRedByte = 2;
constexpr int8_t kAlphaByte = 3;

// The byte an opaque alpha stores in such a layout.
constexpr uint8_t kOpaqueByte = AlphaOpaque >> 8;

// True when the colour bytes are blue, green and red from the pixel's first byte.
constexpr bool HasBgrByteOrder(const DirectPixelLayout& layout) {
  return layout.blue == kBlueByte && layout.green == kGreenByte && layout.red == kRedByte;
}

// What an accessor needs to find and convert a pixel.
struct PixelAccess {
  const RawImageDescription* description = nullptr;
  uint8_t* data = nullptr;
  const RawImageLineStarts* lines = nullptr;
  ReadRawBitsProc readBits = nullptr;
  WriteRawBitsProc writeBits = nullptr;
  DirectPixelLayout direct;
};

using ColorFetcher = Rgba16 (*)(const PixelAccess& access, int x, int y);
using ColorStorer = void (*)(const PixelAccess& access, int x, int y, const Rgba16& color);

struct ColorAccessors {
  ColorFetcher fetch = nullptr;
  ColorStorer store = nullptr;
  bool direct = false;  // access.direct describes the layout
};

// Accessors of a store without a layout: reads give ColorTransparent, writes nothing.
ColorAccessors NullColorAccessors();

// Chooses the accessors for a layout and fills access.readBits / writeBits /
// direct. Palette layouts and unsupported pixel sizes log a warning and keep
// the defaults.
ColorAccessors ChooseColorAccessors(const RawImageDescription& description, PixelAccess& access);

// The direct layout of a description, when it qualifies for byte access.
bool FindDirectLayout(const RawImageDescription& description, DirectPixelLayout& layout);

}  // namespace talvik
