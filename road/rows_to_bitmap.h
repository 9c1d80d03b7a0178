#pragma once

#include "imaging/row_source.h"
#include "platform/bitmap.h"

namespace talvik {

// The pixel format that holds rows of the layout at 8 bits per channel:
// 32 bit for rows with alpha, 8-bit grey for grey rows, 24 bit otherwise.
PixelFormat PixelFormatForRows(const RowLayout& layout);

// Makes the bitmap the source's size in PixelFormatForRows and stores every
// row of the source in it (see RasterRowSink).
void RowsIntoBitmap(RowSource& source, Bitmap& bitmap);

}  // namespace talvik
