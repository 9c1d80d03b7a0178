#include "codecs/png/png_direct_rows.h"

#include "codecs/png/png_constants.h"
#include "imaging/interleaved_rows.h"

namespace talvik::png {

namespace {

// Only the rows of 8-bit RGB and RGBA files are the image's own bytes.
bool HasByteRows(uint8_t colorType, uint8_t bitDepth) {
  return bitDepth == 8 && (colorType == kColorTypeRgb || colorType == kColorTypeRgba);
}

}  // namespace

bool FillRowDirect(AbstractImage& image, uint8_t colorType, uint8_t bitDepth, int y, uint8_t* row) {
  return HasByteRows(colorType, bitDepth) && FetchInterleavedRow(image, y, row, colorType == kColorTypeRgba);
}

bool StoreRowDirect(AbstractImage& image, uint8_t colorType, uint8_t bitDepth, int y, const uint8_t* row,
                    uint32_t pixels) {
  if (!HasByteRows(colorType, bitDepth) || pixels != static_cast<uint32_t>(image.Width())) return false;
  return StoreInterleavedRow(image, y, row, colorType == kColorTypeRgba);
}

}  // namespace talvik::png
