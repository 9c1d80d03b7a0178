#include "codecs/png/png_direct_rows.h"

#include "codecs/png/png_constants.h"
#include "imaging/raster_image.h"

namespace talvik::png {

namespace {

constexpr uint8_t kOpaqueByte = 0xFF;
constexpr unsigned kRgbBytes = 3;
constexpr unsigned kRgbaBytes = 4;

template <bool kHasAlpha>
void CopySamples(uint8_t* out, const DirectPixelLayout& l, const uint8_t* row, uint32_t pixels) {
  constexpr unsigned step = kHasAlpha ? kRgbaBytes : kRgbBytes;
  for (uint32_t x = 0; x < pixels; ++x, row += step, out += l.bytesPerPixel) {
    out[l.red] = row[0];
    out[l.green] = row[1];
    out[l.blue] = row[2];
    if (l.alpha >= 0) out[l.alpha] = kHasAlpha ? row[3] : kOpaqueByte;
  }
}

}  // namespace

bool StoreRowDirect(AbstractImage& image, uint8_t colorType, uint8_t bitDepth, int y, const uint8_t* row,
                    uint32_t pixels) {
  if (bitDepth != 8 || (colorType != kColorTypeRgb && colorType != kColorTypeRgba)) return false;
  auto* raster = dynamic_cast<RasterImage*>(&image);
  if (raster == nullptr || y < 0 || y >= raster->Height() || pixels != static_cast<uint32_t>(raster->Width()))
    return false;
  const DirectPixelLayout* layout = raster->DirectLayout();
  if (layout == nullptr) return false;
  if (colorType == kColorTypeRgba)
    CopySamples<true>(raster->ScanLine(y), *layout, row, pixels);
  else
    CopySamples<false>(raster->ScanLine(y), *layout, row, pixels);
  return true;
}

}  // namespace talvik::png
