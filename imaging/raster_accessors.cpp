/*
 * Converts single pixels between Rgba16 and the bits of a raw image layout. ChooseColorAccessors
 * picks a fetch and store pair and fills the PixelAccess that the pair later reads: byte offsets
 * for the direct pair, a bit reader and writer for the RGBA and gray pairs. FindDirectLayout
 * decides whether the byte route applies. Apart from the null pair, the accessors look up the
 * pixel through access.lines without checking coordinates or pointers, so the caller sets
 * description, data and lines before calling them.
 */
#include "imaging/raster_accessors.h"

#include <algorithm>
#include <string>

#include "imaging/debug_log.h"

namespace talvik {

namespace {

// Ignores the access record, so it works while data and the bit procedures are still null.
Rgba16 FetchNothing(const PixelAccess&, int, int) { return ColorTransparent; }
void StoreNothing(const PixelAccess&, int, int, const Rgba16&) {}

RawImagePosition Position(const PixelAccess& a, int x, int y) {
  return a.lines->PixelPosition(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
}

Rgba16 FetchRgba(const PixelAccess& a, int x, int y) {
  const RawImageDescription& d = *a.description;
  const RawImagePosition p = Position(a, x, y);
  Rgba16 c;
  c.red = a.readBits(a.data, p, d.RedBits, d.RedShift);
  c.green = a.readBits(a.data, p, d.GreenBits, d.GreenShift);
  c.blue = a.readBits(a.data, p, d.BlueBits, d.BlueShift);
  // A layout without alpha bits reads as opaque, and StoreRgba drops the alpha for it.
  c.alpha = d.AlphaBits != 0 ? a.readBits(a.data, p, d.AlphaBits, d.AlphaShift) : AlphaOpaque;
  return c;
}

void StoreRgba(const PixelAccess& a, int x, int y, const Rgba16& c) {
  const RawImageDescription& d = *a.description;
  const RawImagePosition p = Position(a, x, y);
  a.writeBits(a.data, p, d.RedBits, d.RedShift, c.red);
  a.writeBits(a.data, p, d.GreenBits, d.GreenShift, c.green);
  a.writeBits(a.data, p, d.BlueBits, d.BlueShift, c.blue);
  if (d.AlphaBits != 0) a.writeBits(a.data, p, d.AlphaBits, d.AlphaShift, c.alpha);
}

// Gray lives in the red fields; only red is stored (no weighting).
Rgba16 FetchGray(const PixelAccess& a, int x, int y) {
  const RawImageDescription& d = *a.description;
  const RawImagePosition p = Position(a, x, y);
  const uint16_t gray = a.readBits(a.data, p, d.RedBits, d.RedShift);
  const uint16_t alpha = d.AlphaBits != 0 ? a.readBits(a.data, p, d.AlphaBits, d.AlphaShift) : AlphaOpaque;
  return Rgba16{gray, gray, gray, alpha};
}

void StoreGray(const PixelAccess& a, int x, int y, const Rgba16& c) {
  const RawImageDescription& d = *a.description;
  const RawImagePosition p = Position(a, x, y);
  a.writeBits(a.data, p, d.RedBits, d.RedShift, c.red);
  if (d.AlphaBits != 0) a.writeBits(a.data, p, d.AlphaBits, d.AlphaShift, c.alpha);
}

// Byte layouts: a byte widens by repetition (v * 257) and a channel narrows to
// its high byte; the unused byte of a 24-in-32 pixel is never touched.
Rgba16 FetchDirect(const PixelAccess& a, int x, int y) {
  const DirectPixelLayout& l = a.direct;
  const uint8_t* p = a.data + Position(a, x, y).Byte;
  // Repetition maps 0xFF to 0xFFFF and 0x80 to 0x8080, so storing a fetched colour gives back the
  // same bytes.
  return Rgba16{static_cast<uint16_t>(p[l.red] * 257), static_cast<uint16_t>(p[l.green] * 257),
                static_cast<uint16_t>(p[l.blue] * 257),
                l.alpha >= 0 ? static_cast<uint16_t>(p[l.alpha] * 257) : AlphaOpaque};
}

void StoreDirect(const PixelAccess& a, int x, int y, const Rgba16& c) {
  const DirectPixelLayout& l = a.direct;
  uint8_t* p = a.data + Position(a, x, y).Byte;
  p[l.red] = static_cast<uint8_t>(c.red >> 8);
  p[l.green] = static_cast<uint8_t>(c.green >> 8);
  p[l.blue] = static_cast<uint8_t>(c.blue >> 8);
  if (l.alpha >= 0) p[l.alpha] = static_cast<uint8_t>(c.alpha >> 8);
}

bool ByteAligned(uint8_t bits, uint8_t shift) { return bits == 8 && shift % 8 == 0; }

// Turns a bit shift into a byte index inside the pixel. For shift 16 in a 3-byte pixel the index
// is 2, which stays 2 with the least significant byte first and becomes 3 - 1 - 2 = 0 otherwise.
int8_t ByteOffset(const RawImageDescription& d, uint8_t shift, int bytesPerPixel) {
  const int index = shift / 8;
  return static_cast<int8_t>(d.ByteOrder == RawImageByteOrder::byteLSBFirst ? index : bytesPerPixel - 1 - index);
}

bool DefaultBitsSupported(uint32_t bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1: case 2: case 4: case 8: case 16: case 32: return true;
    default: return false;
  }
}

}  // namespace

ColorAccessors NullColorAccessors() { return ColorAccessors{FetchNothing, StoreNothing, false}; }

bool FindDirectLayout(const RawImageDescription& d, DirectPixelLayout& layout) {
  if (d.Format != RawImageFormat::fmtRGBA || d.LineOrder != RawImageLineOrder::lineTopDown) return false;
  if (!ByteAligned(d.RedBits, d.RedShift) || !ByteAligned(d.GreenBits, d.GreenShift) ||
      !ByteAligned(d.BlueBits, d.BlueShift))
    return false;
  const int bytes = d.BitsPerPixel / 8;
  if (d.BitsPerPixel != 24 && d.BitsPerPixel != 32) return false;
  // A larger shift would give a byte offset outside the pixel.
  if (d.RedShift >= d.BitsPerPixel || d.GreenShift >= d.BitsPerPixel || d.BlueShift >= d.BitsPerPixel) return false;
  DirectPixelLayout l;
  l.bytesPerPixel = static_cast<uint8_t>(bytes);
  l.red = ByteOffset(d, d.RedShift, bytes);
  l.green = ByteOffset(d, d.GreenShift, bytes);
  l.blue = ByteOffset(d, d.BlueShift, bytes);
  // Two channels sharing a byte would overwrite each other in StoreDirect.
  if (l.red == l.green || l.red == l.blue || l.green == l.blue) return false;
  const int colourMin = std::min({l.red, l.green, l.blue});
  if (d.Depth == 32 && d.BitsPerPixel == 32) {
    if (!ByteAligned(d.AlphaBits, d.AlphaShift) || d.AlphaShift >= 32) return false;
    l.alpha = ByteOffset(d, d.AlphaShift, bytes);
    // With alpha in the first or last byte, the three colour bytes are adjacent.
    if (l.alpha != 0 && l.alpha != 3) return false;
    if (l.alpha == l.red || l.alpha == l.green || l.alpha == l.blue) return false;
  } else if (d.Depth == 24 && d.BitsPerPixel == 32) {
    if (d.AlphaBits != 0) return false;
    // The three colour bytes must be adjacent: the unused byte is first or last.
    if (colourMin != 0 && colourMin != 1) return false;
  } else if (d.Depth == 24 && d.BitsPerPixel == 24) {
    if (d.AlphaBits != 0) return false;
  } else {
    return false;
  }
  // Written only on success, so after a refusal the caller's layout is what it was.
  layout = l;
  return true;
}

ColorAccessors ChooseColorAccessors(const RawImageDescription& d, PixelAccess& access) {
  ColorAccessors defaults{FetchRgba, StoreRgba, false};
  // With fmtNone and no palette, 32 bits per pixel keeps the RGBA pair, while 24 is not in the
  // supported list and gets the null pair.
  if (d.PaletteColorCount > 0 || !DefaultBitsSupported(d.BitsPerPixel)) defaults = NullColorAccessors();
  // These procedures serve the fmtNone return below; other formats go on to the direct pair or to
  // procedures for their own byte and bit order.
  if (d.PaletteColorCount == 0 && DefaultBitsSupported(d.BitsPerPixel))
    ChooseRawBitsProc(d.BitsPerPixel, RawImageByteOrder::byteLSBFirst, RawImageBitOrder::bitLowFirst, access.readBits, access.writeBits);

  if (d.PaletteColorCount > 0) {
    DebugLn("WARNING: TRasterImage.ChooseGetSetColorFunctions Palette is unsupported");
    return NullColorAccessors();
  }
  if (d.Format == RawImageFormat::fmtNone) return defaults;

  // The direct pair works from byte offsets alone, so this return needs no bit procedures.
  if (d.Format == RawImageFormat::fmtRGBA && FindDirectLayout(d, access.direct)) return ColorAccessors{FetchDirect, StoreDirect, true};

  if (!ChooseRawBitsProc(d.BitsPerPixel, d.ByteOrder, d.BitOrder, access.readBits, access.writeBits))
    DebugLn("WARNING: TRasterImage.ChooseRawBitsProc Unsupported BitsPerPixel=" + std::to_string(d.BitsPerPixel));
  if (d.Format == RawImageFormat::fmtGray) return ColorAccessors{FetchGray, StoreGray, false};
  return ColorAccessors{FetchRgba, StoreRgba, false};
}

}  // namespace talvik
