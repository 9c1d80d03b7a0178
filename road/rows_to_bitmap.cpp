/*
 * Copies a row source into a bitmap, one row at a time through a single buffer.
 */
#include "road/rows_to_bitmap.h"

#include <vector>

#include "imaging/raster_row_sink.h"

namespace talvik {

PixelFormat PixelFormatForRows(const RowLayout& layout) {
  // Alpha is asked about first, so grey rows with alpha get 32 bits.
  if (layout.HasAlpha()) return PixelFormat::pf32bit;
  return layout.channels == 1 ? PixelFormat::pf8bit : PixelFormat::pf24bit;
}

void RowsIntoBitmap(RowSource& source, Bitmap& bitmap) {
  const RowLayout layout = source.Layout();
  bitmap.SetSize(static_cast<int>(layout.width), static_cast<int>(layout.height));
  bitmap.SetPixelFormat(PixelFormatForRows(layout));
  // Size and pixel format are set before the sink takes the raster it writes to.
  RasterRowSink sink(bitmap.Raster(), layout);
  std::vector<uint8_t> row(layout.RowBytes());
  for (uint32_t y = 0; y < layout.height; ++y) {
    source.ReadRow(row.data());
    sink.WriteRow(row.data());
  }
}

}  // namespace talvik
