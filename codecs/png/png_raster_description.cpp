/*
 * Derives a raster layout from a PNG header by adapting the 32-bit BGRA layout to the file's
 * channels and depth. The size check measures that same layout, so the limit applies to what would
 * be stored.
 */
#include "codecs/png/png_raster_description.h"

#include "imaging/size_limits.h"

namespace talvik {

RawImageDescription PngRasterDescription(const PngHeader& header, bool hasTransparency) {
  const bool gray = (header.ColorType & (kColorTypePaletteBit | kColorTypeColorBit)) == 0;
  const bool alpha = (header.ColorType & kColorTypeAlphaBit) != 0 || hasTransparency;
  const uint8_t depth = header.BitDepth;

  RawImageDescription d = WithSize(Desc32BGRA, header.Width, header.Height);
  if (gray) d.Format = RawImageFormat::fmtGray;
  if (!alpha) d.AlphaBits = 0;
  if ((header.ColorType & kColorTypePaletteBit) != 0) return d;

  if (gray) {
    d.RedBits = depth;
    d.RedShift = 0;
    if (alpha) {
      // Gray sits in the low bits with alpha above it: at depth 8, a 16-bit pixel with alpha
      // shifted by 8.
      d.BitsPerPixel = static_cast<uint8_t>(2 * depth);
      d.AlphaBits = depth;
      d.AlphaShift = depth;
    } else {
      d.BitsPerPixel = depth;
    }
    d.Depth = d.BitsPerPixel;
  } else {
    // At 8 bits without alpha, Depth is 24 while BitsPerPixel keeps the base layout's value.
    d.Depth = static_cast<uint8_t>((alpha ? 4 : 3) * depth);
  }
  if (depth == 16 && !gray) {
    // 16-bit channels at twice the 8-bit positions: B, G, R(, A) words.
    d.BitsPerPixel = d.Depth;
    d.RedBits = d.GreenBits = d.BlueBits = 16;
    d.RedShift = static_cast<uint8_t>(d.RedShift * 2);
    d.GreenShift = static_cast<uint8_t>(d.GreenShift * 2);
    d.BlueShift = static_cast<uint8_t>(d.BlueShift * 2);
    d.AlphaShift = static_cast<uint8_t>(d.AlphaShift * 2);
    // Doubling leaves 0 at 0, so a file without alpha still has none.
    d.AlphaBits = static_cast<uint8_t>(d.AlphaBits * 2);
  }
  return d;
}

void CheckPngRasterSize(const PngHeader& header, bool hasTransparency) {
  if (DataSizeOf(PngRasterDescription(header, hasTransparency)) > kMaxRasterBytes)
    RaiseImageTooLarge(header.Width, header.Height);
}

}  // namespace talvik
