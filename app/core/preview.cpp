/*
 * Works out how large the preview's picture is drawn and produces its pixels. A front-end asks
 * DrawnSize for the size, then has SamplePreviewPixels fill a buffer with the visible part.
 * Clearing raises the generation, which marks pixels kept from earlier as stale.
 */
#include "app/core/preview.h"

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

void Preview::Clear() {
  picture_.Clear();
  PictureChanged();
}

PreviewRect Preview::DrawnSize(int areaWidth, int areaHeight) const {
  const int width = picture_.Width(), height = picture_.Height();
  // Checked before the settings, so an empty picture gives 0 x 0 even when stretched.
  if (width <= 0 || height <= 0) return {};
  if (!stretch) return {width, height};
  if (!proportional) return {areaWidth, areaHeight};
  return ProportionalSize(width, height, areaWidth, areaHeight);
}

void SamplePreviewPixels(RasterImage& raster, int drawnWidth, int drawnHeight, int shownWidth, int shownHeight,
                         uint8_t* pixels, ptrdiff_t stride) {
  if (raster.Width() <= 0 || raster.Height() <= 0) return;
  // The source columns are the same for every row, so they are worked out once.
  std::vector<int> columns(static_cast<size_t>(shownWidth));
  for (int x = 0; x < shownWidth; ++x) columns[static_cast<size_t>(x)] = Sampled(x, raster.Width(), drawnWidth);
  for (int y = 0; y < shownHeight; ++y) {
    const int sourceY = Sampled(y, raster.Height(), drawnHeight);
    uint8_t* pixel = pixels + y * stride;
    for (int x = 0; x < shownWidth; ++x, pixel += 4) {
      const Rgba16 c = raster.GetColor(columns[static_cast<size_t>(x)], sourceY);
      // Channels have 16 bits; the shift keeps the high byte, so 0xABCD becomes 0xAB.
      pixel[0] = static_cast<uint8_t>(c.blue >> 8);
      pixel[1] = static_cast<uint8_t>(c.green >> 8);
      pixel[2] = static_cast<uint8_t>(c.red >> 8);
      pixel[3] = static_cast<uint8_t>(c.alpha >> 8);
    }
  }
}

}  // namespace talvik
