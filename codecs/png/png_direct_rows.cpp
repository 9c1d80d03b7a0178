#include "codecs/png/png_direct_rows.h"

#include "codecs/png/png_constants.h"
#include "imaging/interleaved_rows.h"
#include "imaging/raster_image.h"

namespace talvik::png {

namespace {

// The raster of an 8-bit RGB or RGBA file's rows.
RasterImage* RgbRaster(AbstractImage& image, uint8_t colorType, uint8_t bitDepth) {
  if (bitDepth != 8 || (colorType != kColorTypeRgb && colorType != kColorTypeRgba)) return nullptr;
  return dynamic_cast<RasterImage*>(&image);
}

}  // namespace

bool FillRowDirect(AbstractImage& image, uint8_t colorType, uint8_t bitDepth, int y, uint8_t* row) {
  RasterImage* raster = RgbRaster(image, colorType, bitDepth);
  return raster != nullptr && FetchInterleavedRow(*raster, y, row, colorType == kColorTypeRgba);
}

bool StoreRowDirect(AbstractImage& image, uint8_t colorType, uint8_t bitDepth, int y, const uint8_t* row,
                    uint32_t pixels) {
  RasterImage* raster = RgbRaster(image, colorType, bitDepth);
  if (raster == nullptr || pixels != static_cast<uint32_t>(raster->Width())) return false;
  return StoreInterleavedRow(*raster, y, row, colorType == kColorTypeRgba);
}

}  // namespace talvik::png
