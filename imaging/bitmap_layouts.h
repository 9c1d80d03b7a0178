// The raw layouts bitmaps use (as a 32-bit-per-pixel screen would): the
// device layout, the layouts a bitmap's pixel format chooses, and those of an
// existing bitmap by its bits per pixel.
#pragma once

#include <cstdint>

#include "imaging/raw_image_description.h"

namespace talvik {

// QueryDescription flags.
enum QueryFlags : uint32_t {
  qfMono = 1,
  qfGray = 2,
  qfRGB = 4,
  qfAlpha = 8,
  qfMask = 16,
  qfPalette = 32,
  qfUpdate = 64,
};

// The screen's layout: 32-bit B, G, R, A with a 1-bit mask.
RawImageDescription DeviceDescription(uint32_t width = 0, uint32_t height = 0);

// The layout for a bitmap's first pixels, by the flags its pixel format chooses.
RawImageDescription QueryDescription(uint32_t flags, uint32_t width, uint32_t height);

// The layout of an existing bitmap of the given bits per pixel; alpha is kept
// only for device-independent sections.
RawImageDescription BitmapDescription(uint32_t width, uint32_t height, uint32_t bitsPerPixel, bool dibSection);

}  // namespace talvik
