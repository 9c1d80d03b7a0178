/*
 * Moves rows of 3- or 4-byte pixels between a caller's buffer and a raster's own bytes, placing
 * samples by the layout's channel offsets. Both entry points get the layout from DirectRow first;
 * when it is null they return false with nothing copied, so the caller can take another road.
 * Otherwise one loop covers Width() pixels, chosen by whether the row has alpha and, when storing,
 * by whether the raster is BGR in 32 bits.
 */
#include "imaging/interleaved_rows.h"

#include <cstddef>

#include "imaging/raster_accessors.h"

namespace talvik {

namespace {

constexpr unsigned kRgbBytes = 3;
constexpr unsigned kRgbaBytes = 4;
// Sample order in the rows.
constexpr size_t kRedSample = 0, kGreenSample = 1, kBlueSample = 2, kAlphaSample = 3;

template <bool kHasAlpha>
void CopySamples(uint8_t* out, const DirectPixelLayout& l, const uint8_t* row, int pixels) {
  constexpr unsigned step = kHasAlpha ? kRgbaBytes : kRgbBytes;
  for (int x = 0; x < pixels; ++x, row += step, out += l.bytesPerPixel) {
    // With red at offset 2, green at 1 and blue at 0, the samples 10, 20, 30 are stored as the
    // bytes 30, 20, 10.
    out[l.red] = row[kRedSample];
    out[l.green] = row[kGreenSample];
    out[l.blue] = row[kBlueSample];
    // A negative offset marks a layout without alpha. Where there is one, a row without alpha
    // makes its pixels opaque.
    if (l.alpha >= 0) out[l.alpha] = kHasAlpha ? row[kAlphaSample] : kOpaqueByte;
  }
}

// B, G, R and an unused fourth byte, the layout of 8-bit RGB files: with the
// offsets fixed the loop needs no lookups.
bool IsBgrIn32(const DirectPixelLayout& l) {
  // The alpha test matters: CopyRgbToBgrIn32 leaves the fourth byte unwritten, which would keep a
  // stale alpha.
  return l.bytesPerPixel == kRgbaBytes && HasBgrByteOrder(l) && l.alpha < 0;
}

void CopyRgbToBgrIn32(uint8_t* out, const uint8_t* row, int pixels) {
  for (int x = 0; x < pixels; ++x, row += kRgbBytes, out += kRgbaBytes) {
    out[kBlueByte] = row[kBlueSample];
    out[kGreenByte] = row[kGreenSample];
    out[kRedByte] = row[kRedSample];
  }
}

template <bool kHasAlpha>
void FetchSamples(uint8_t* row, const DirectPixelLayout& l, const uint8_t* in, int pixels) {
  constexpr unsigned step = kHasAlpha ? kRgbaBytes : kRgbBytes;
  for (int x = 0; x < pixels; ++x, in += l.bytesPerPixel, row += step) {
    row[kRedSample] = in[l.red];
    row[kGreenSample] = in[l.green];
    row[kBlueSample] = in[l.blue];
    if constexpr (kHasAlpha) row[kAlphaSample] = l.alpha >= 0 ? in[l.alpha] : kOpaqueByte;
  }
}

const DirectPixelLayout* DirectRow(const AbstractImage& image, int y) {
  if (y < 0 || y >= image.Height()) return nullptr;
  return image.DirectLayout();
}

}  // namespace

bool StoreInterleavedRow(AbstractImage& image, int y, const uint8_t* row, bool hasAlpha) {
  const DirectPixelLayout* layout = DirectRow(image, y);
  if (layout == nullptr) return false;
  if (hasAlpha)
    CopySamples<true>(image.ScanLine(y), *layout, row, image.Width());
  else if (IsBgrIn32(*layout))
    CopyRgbToBgrIn32(image.ScanLine(y), row, image.Width());
  else
    CopySamples<false>(image.ScanLine(y), *layout, row, image.Width());
  return true;
}

bool FetchInterleavedRow(AbstractImage& image, int y, uint8_t* row, bool hasAlpha) {
  const DirectPixelLayout* layout = DirectRow(image, y);
  if (layout == nullptr) return false;
  if (hasAlpha)
    FetchSamples<true>(row, *layout, image.ScanLine(y), image.Width());
  else
    FetchSamples<false>(row, *layout, image.ScanLine(y), image.Width());
  return true;
}

}  // namespace talvik
