// Turning an Rgba16 into the bytes of one pixel of a non-palette PNG row.
#pragma once

#include <cstdint>

#include "imaging/rgba16.h"

namespace talvik::png {

// Writes one pixel's samples, big-endian when 16 bits wide.
using SampleWriter = void (*)(const Rgba16& color, uint8_t* out);

struct SampleFormat {
  SampleWriter write = nullptr;
  uint8_t pixelBytes = 0;
};

// Gray output uses ColorToGray; 8-bit samples are the high bytes. Alpha is
// written as the image holds it.
SampleFormat SampleFormatOf(uint8_t colorType, bool wordSamples);

}  // namespace talvik::png
