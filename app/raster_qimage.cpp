#include "app/raster_qimage.h"

#include <vector>

namespace talvik {

QImage ImageFromRaster(RasterImage& raster) {
  const int width = raster.Width(), height = raster.Height();
  if (width <= 0 || height <= 0) return QImage();
  QImage image(width, height, QImage::Format_ARGB32);
  std::vector<Rgba16> row(static_cast<size_t>(width));
  for (int y = 0; y < height; ++y) {
    raster.GetRow(y, row.data());
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const Rgba16& c = row[static_cast<size_t>(x)];
      line[x] = qRgba(c.red >> 8, c.green >> 8, c.blue >> 8, c.alpha >> 8);
    }
  }
  return image;
}

}  // namespace talvik
