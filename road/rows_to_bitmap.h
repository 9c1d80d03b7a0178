#pragma once

#include <cstdint>

#include "imaging/row_source.h"
#include "platform/bitmap.h"

namespace talvik {

// The pixel format that holds rows of the layout at 8 bits per channel:
// 32 bit for rows with alpha, 8-bit grey for grey rows, 24 bit otherwise.
PixelFormat PixelFormatForRows(const RowLayout& layout);

// Makes the bitmap layout.width x layout.height in PixelFormatForRows and
// stores the rows (packed, RowBytes() apart) in it: 8-bit samples widened by
// repeating their byte, 16-bit samples kept, grey copied into red, green and
// blue, alpha opaque where the rows have none.
void RowsIntoBitmap(const RowLayout& layout, const uint8_t* pixels, Bitmap& bitmap);

}  // namespace talvik
