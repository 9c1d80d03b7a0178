#include "codecs/png/png_direct_rows.h"

#include "codecs/png/png_constants.h"
#include "imaging/raster_image.h"

namespace talvik::png {

namespace {

constexpr unsigned kRgbBytes = 3;
constexpr unsigned kRgbaBytes = 4;
// Sample order in the file, byte order in the store's B, G, R layout.
constexpr size_t kRedSample = 0, kGreenSample = 1, kBlueSample = 2, kAlphaSample = 3;

template <bool kHasAlpha>
void CopySamples(uint8_t* out, const DirectPixelLayout& l, const uint8_t* row, uint32_t pixels) {
  constexpr unsigned step = kHasAlpha ? kRgbaBytes : kRgbBytes;
  for (uint32_t x = 0; x < pixels; ++x, row += step, out += l.bytesPerPixel) {
    out[l.red] = row[kRedSample];
    out[l.green] = row[kGreenSample];
    out[l.blue] = row[kBlueSample];
    if (l.alpha >= 0) out[l.alpha] = kHasAlpha ? row[kAlphaSample] : kOpaqueByte;
  }
}

// The layout an 8-bit RGB file gets: B, G, R and an unused fourth byte. With
// the offsets fixed the loop needs no lookups.
bool IsBgrIn32(const DirectPixelLayout& l) {
  return l.bytesPerPixel == kRgbaBytes && HasBgrByteOrder(l) && l.alpha < 0;
}

void CopyRgbToBgrIn32(uint8_t* out, const uint8_t* row, uint32_t pixels) {
  for (uint32_t x = 0; x < pixels; ++x, row += kRgbBytes, out += kRgbaBytes) {
    out[kBlueByte] = row[kBlueSample];
    out[kGreenByte] = row[kGreenSample];
    out[kRedByte] = row[kRedSample];
  }
}

template <bool kHasAlpha>
void FetchSamples(uint8_t* row, const DirectPixelLayout& l, const uint8_t* in, uint32_t pixels) {
  constexpr unsigned step = kHasAlpha ? kRgbaBytes : kRgbBytes;
  for (uint32_t x = 0; x < pixels; ++x, in += l.bytesPerPixel, row += step) {
    row[kRedSample] = in[l.red];
    row[kGreenSample] = in[l.green];
    row[kBlueSample] = in[l.blue];
    if constexpr (kHasAlpha) row[kAlphaSample] = l.alpha >= 0 ? in[l.alpha] : kOpaqueByte;
  }
}

// The raster of an 8-bit RGB or RGBA file's row, when it has a byte layout.
RasterImage* DirectRaster(AbstractImage& image, uint8_t colorType, uint8_t bitDepth, int y) {
  if (bitDepth != 8 || (colorType != kColorTypeRgb && colorType != kColorTypeRgba)) return nullptr;
  auto* raster = dynamic_cast<RasterImage*>(&image);
  if (raster == nullptr || y < 0 || y >= raster->Height() || raster->DirectLayout() == nullptr) return nullptr;
  return raster;
}

}  // namespace

bool FillRowDirect(AbstractImage& image, uint8_t colorType, uint8_t bitDepth, int y, uint8_t* row) {
  RasterImage* raster = DirectRaster(image, colorType, bitDepth, y);
  if (raster == nullptr) return false;
  const auto pixels = static_cast<uint32_t>(raster->Width());
  if (colorType == kColorTypeRgba)
    FetchSamples<true>(row, *raster->DirectLayout(), raster->ScanLine(y), pixels);
  else
    FetchSamples<false>(row, *raster->DirectLayout(), raster->ScanLine(y), pixels);
  return true;
}

bool StoreRowDirect(AbstractImage& image, uint8_t colorType, uint8_t bitDepth, int y, const uint8_t* row,
                    uint32_t pixels) {
  RasterImage* raster = DirectRaster(image, colorType, bitDepth, y);
  if (raster == nullptr || pixels != static_cast<uint32_t>(raster->Width())) return false;
  const DirectPixelLayout* layout = raster->DirectLayout();
  if (colorType == kColorTypeRgba)
    CopySamples<true>(raster->ScanLine(y), *layout, row, pixels);
  else if (IsBgrIn32(*layout))
    CopyRgbToBgrIn32(raster->ScanLine(y), row, pixels);
  else
    CopySamples<false>(raster->ScanLine(y), *layout, row, pixels);
  return true;
}

}  // namespace talvik::png
