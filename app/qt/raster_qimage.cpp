#include "app/qt/raster_qimage.h"

#include <bit>

#include "app/core/preview.h"

namespace talvik {

// Format_ARGB32 keeps a pixel as one 32-bit word, which on a little-endian
// machine holds the blue, green, red and alpha bytes the sampling writes.
static_assert(std::endian::native == std::endian::little);

QImage SampledImage(RasterImage& raster, QSize drawn, QSize shown) {
  shown = shown.boundedTo(drawn);
  if (raster.Width() <= 0 || raster.Height() <= 0 || shown.isEmpty()) return QImage();
  QImage image(shown, QImage::Format_ARGB32);
  if (image.isNull()) return image;
  SamplePreviewPixels(raster, drawn.width(), drawn.height(), shown.width(), shown.height(), image.bits(),
                      image.bytesPerLine());
  return image;
}

}  // namespace talvik
