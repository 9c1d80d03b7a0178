#include "app/raster_qimage.h"

#include <cstdint>
#include <vector>

#include "platform/stretch_draw.h"

namespace talvik {

namespace {

// The source index centre sampling picks for index i of a side drawn at
// drawnSize from a source side of sourceSize.
int Sampled(int i, int sourceSize, int drawnSize) {
  return static_cast<int>(
      SampleIndex(static_cast<uint32_t>(i), static_cast<uint32_t>(sourceSize), static_cast<uint32_t>(drawnSize)));
}

}  // namespace

QImage SampledImage(RasterImage& raster, QSize drawn, QSize shown) {
  shown = shown.boundedTo(drawn);
  if (raster.Width() <= 0 || raster.Height() <= 0 || shown.isEmpty()) return QImage();
  QImage image(shown, QImage::Format_ARGB32);
  if (image.isNull()) return image;
  std::vector<int> columns(static_cast<size_t>(shown.width()));
  for (int x = 0; x < shown.width(); ++x) columns[static_cast<size_t>(x)] = Sampled(x, raster.Width(), drawn.width());
  for (int y = 0; y < shown.height(); ++y) {
    const int sourceY = Sampled(y, raster.Height(), drawn.height());
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < shown.width(); ++x) {
      const Rgba16 c = raster.GetColor(columns[static_cast<size_t>(x)], sourceY);
      line[x] = qRgba(c.red >> 8, c.green >> 8, c.blue >> 8, c.alpha >> 8);
    }
  }
  return image;
}

}  // namespace talvik
