// Bitmap pixel formats and the raw layouts they choose (the layouts
// themselves are the image model's, in imaging/bitmap_layouts.h).
#pragma once

#include <cstdint>

#include "imaging/bitmap_layouts.h"
#include "imaging/raw_image_description.h"

namespace talvik {

enum class PixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

// The QueryDescription flags a pixel format chooses, and the layout they give.
uint32_t QueryFlagsForPixelFormat(PixelFormat format);
RawImageDescription DescriptionForPixelFormat(PixelFormat format, uint32_t width, uint32_t height);

// The pixel format read back from a layout (its Depth).
PixelFormat PixelFormatFromDescription(const RawImageDescription& description);

}  // namespace talvik
