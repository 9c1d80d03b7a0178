/*
 * Builds raw image descriptions from a common base: top-down lines padded to 32 bits, low byte
 * first. Each public function then sets the channel widths and shifts for its format and adds a
 * 1-bit mask where one is wanted. The base sets no channel fields, so a format that skips that
 * step keeps the description's defaults.
 */
#include "imaging/bitmap_layouts.h"

namespace talvik {

namespace {

// Mask lines are padded to 16 bits, independently of the pixel lines: 10 pixels take 2 bytes.
void AddBitmapMask(RawImageDescription& d) {
  d.MaskBitsPerPixel = 1;
  d.MaskShift = 0;
  d.MaskLineEnd = RawImageLineEnd::endWord;
  d.MaskBitOrder = RawImageBitOrder::bitHighFirst;
}

RawImageDescription BitmapBase(RawImageFormat format, uint32_t width, uint32_t height, uint8_t depth,
                                 uint8_t bitsPerPixel) {
  RawImageDescription d;
  d.Format = format;
  d.Width = width;
  d.Height = height;
  d.Depth = depth;
  d.BitsPerPixel = bitsPerPixel;
  d.BitOrder = RawImageBitOrder::bitHighFirst;
  d.ByteOrder = RawImageByteOrder::byteLSBFirst;
  d.LineOrder = RawImageLineOrder::lineTopDown;
  d.LineEnd = RawImageLineEnd::endDWord;
  return d;
}

void SetGray(RawImageDescription& d, uint8_t bits) {
  d.RedBits = d.GreenBits = d.BlueBits = bits;
  d.RedShift = d.GreenShift = d.BlueShift = 0;
}

// The last three arguments are bit shifts. With the low byte first, shifts 16, 8, 0 put blue first
// in memory, then green, then red.
void SetBgr(RawImageDescription& d, uint8_t bits, uint8_t red, uint8_t green, uint8_t blue) {
  d.RedBits = d.GreenBits = d.BlueBits = bits;
  d.RedShift = red;
  d.GreenShift = green;
  d.BlueShift = blue;
}

void SetAlpha8(RawImageDescription& d) {
  d.AlphaBits = 8;
  d.AlphaShift = 24;
}

}  // namespace

RawImageDescription DeviceDescription(uint32_t width, uint32_t height) {
  RawImageDescription d = BitmapBase(RawImageFormat::fmtRGBA, width, height, 32, 32);
  SetBgr(d, 8, 16, 8, 0);
  SetAlpha8(d);
  AddBitmapMask(d);
  return d;
}

RawImageDescription QueryDescription(uint32_t flags, uint32_t width, uint32_t height) {
  RawImageDescription d;
  // The order of the tests settles conflicts: qfMono wins over qfGray, and both win over qfAlpha.
  // qfRGB is not tested, as colour is what remains.
  if (flags & qfMono) {
    d = BitmapBase(RawImageFormat::fmtGray, width, height, 1, 1);
    // Replaces the base's 32-bit padding: a 10-pixel line takes 2 bytes instead of 4.
    d.LineEnd = RawImageLineEnd::endWord;
    SetGray(d, 1);
  } else if (flags & qfGray) {
    d = BitmapBase(RawImageFormat::fmtGray, width, height, 8, 8);
    SetGray(d, 8);
  } else {
    const bool alpha = (flags & qfAlpha) != 0;
    d = BitmapBase(RawImageFormat::fmtRGBA, width, height, alpha ? 32 : 24, alpha ? 32 : 24);
    SetBgr(d, 8, 16, 8, 0);
    if (alpha) SetAlpha8(d);
  }
  if (flags & qfMask) AddBitmapMask(d);
  return d;
}

RawImageDescription BitmapDescription(uint32_t width, uint32_t height, uint32_t bitsPerPixel, bool dibSection) {
  const auto bits = static_cast<uint8_t>(bitsPerPixel);
  RawImageDescription d = BitmapBase(RawImageFormat::fmtRGBA, width, height, bits, bits);
  switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
      // Pixels of up to 8 bits are described as one grey value filling the whole pixel, with no
      // palette involved.
      d.Format = RawImageFormat::fmtGray;
      SetGray(d, bits);
      break;
    case 16:
      // Three 5-bit channels use 15 of the 16 bits, so white is 0x7FFF and the top bit is unused.
      d.Depth = 15;
      SetBgr(d, 5, 10, 5, 0);
      break;
    case 24:
      SetBgr(d, 8, 16, 8, 0);
      break;
    case 32:
      SetBgr(d, 8, 16, 8, 0);
      // Without a section the depth stays 32, but the top byte is not described as alpha.
      if (dibSection) SetAlpha8(d);
      break;
    // Other sizes keep the RGBA format with no channel widths set here.
    default:
      break;
  }
  AddBitmapMask(d);
  return d;
}

}  // namespace talvik
