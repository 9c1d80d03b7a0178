/*
 * Compares layout records, computes line and buffer sizes, and picks a layout for a bit depth. The
 * size functions all build on the padded length of one line in bits, and round up to bytes only at
 * the end. Data and mask sizes differ just in the pixel width and padding they pass on.
 */
#include "imaging/raw_image_description.h"

#include <limits>

namespace talvik {

namespace {

// Indexed by the value of RawImageLineEnd, so the order must follow that enum; a unit of 1 means
// no padding.
constexpr uint32_t kLineEndBits[] = {1, 8, 16, 32, 64, 128};

}  // namespace

bool RawImageDescription::operator==(const RawImageDescription& o) const {
  if (Format != o.Format || Width != o.Width || Height != o.Height || Depth != o.Depth || BitOrder != o.BitOrder ||
      ByteOrder != o.ByteOrder || LineOrder != o.LineOrder || LineEnd != o.LineEnd ||
      BitsPerPixel != o.BitsPerPixel || RedBits != o.RedBits || GreenBits != o.GreenBits ||
      BlueBits != o.BlueBits || AlphaBits != o.AlphaBits)
    return false;
  // The channel widths are known to be equal here, so testing this side's width is enough.
  if (RedBits != 0 && RedShift != o.RedShift) return false;
  // In other formats a differing green or blue shift does not make layouts unequal, though their
  // widths were compared above.
  if (Format == RawImageFormat::fmtRGBA) {
    if (GreenBits != 0 && GreenShift != o.GreenShift) return false;
    if (BlueBits != 0 && BlueShift != o.BlueShift) return false;
  }
  if (AlphaBits != 0 && AlphaShift != o.AlphaShift) return false;
  if (MaskBitsPerPixel != o.MaskBitsPerPixel) return false;
  if (MaskBitsPerPixel != 0 &&
      (MaskShift != o.MaskShift || MaskLineEnd != o.MaskLineEnd || MaskBitOrder != o.MaskBitOrder))
    return false;
  if (PaletteColorCount != o.PaletteColorCount) return false;
  if (PaletteColorCount != 0 &&
      (PaletteBitsPerIndex != o.PaletteBitsPerIndex || PaletteShift != o.PaletteShift ||
       PaletteLineEnd != o.PaletteLineEnd || PaletteBitOrder != o.PaletteBitOrder ||
       PaletteByteOrder != o.PaletteByteOrder))
    return false;
  return true;
}

// A field added to the record must be added here as well, or a difference in it goes unnoticed.
bool RawImageDescription::IdenticalTo(const RawImageDescription& o) const {
  return Format == o.Format && Width == o.Width && Height == o.Height && Depth == o.Depth &&
         BitOrder == o.BitOrder && ByteOrder == o.ByteOrder && LineOrder == o.LineOrder && LineEnd == o.LineEnd &&
         BitsPerPixel == o.BitsPerPixel && RedBits == o.RedBits && RedShift == o.RedShift &&
         GreenBits == o.GreenBits && GreenShift == o.GreenShift && BlueBits == o.BlueBits &&
         BlueShift == o.BlueShift && AlphaBits == o.AlphaBits && AlphaShift == o.AlphaShift &&
         MaskBitsPerPixel == o.MaskBitsPerPixel && MaskShift == o.MaskShift && MaskLineEnd == o.MaskLineEnd &&
         MaskBitOrder == o.MaskBitOrder && PaletteColorCount == o.PaletteColorCount &&
         PaletteBitsPerIndex == o.PaletteBitsPerIndex && PaletteShift == o.PaletteShift &&
         PaletteLineEnd == o.PaletteLineEnd && PaletteBitOrder == o.PaletteBitOrder &&
         PaletteByteOrder == o.PaletteByteOrder;
}

uint64_t BitsPerLine(uint64_t width, uint32_t bitsPerPixel, RawImageLineEnd lineEnd) {
  const uint64_t bits = width * bitsPerPixel;  // at most 2^32 * 255: no overflow
  // The remainder keeps the index inside the table: a value of 6 would act as endPacked.
  const uint64_t unit = kLineEndBits[static_cast<uint32_t>(lineEnd) % 6];
  // Rounds up to a whole unit: 10 pixels of 24 bits are 240 bits, which become 256 with endDWord
  // and stay 240 with endWord.
  return (bits + unit - 1) / unit * unit;
}

uint64_t BytesPerLine(uint64_t width, uint32_t bitsPerPixel, RawImageLineEnd lineEnd) {
  return (BitsPerLine(width, bitsPerPixel, lineEnd) + 7) / 8;
}

uint64_t BufferSize(uint64_t width, uint64_t height, uint32_t bitsPerPixel, RawImageLineEnd lineEnd) {
  const uint64_t lineBits = BitsPerLine(width, bitsPerPixel, lineEnd);
  // Dividing tests the product without forming it, and the 7 leaves room for the rounding below. A
  // line of 0 bits is let through first, as it would divide by zero.
  if (lineBits != 0 && height > (std::numeric_limits<uint64_t>::max() - 7) / lineBits)
    return std::numeric_limits<uint64_t>::max();
  // Rounds once for the whole buffer: three packed lines of 10 bits are 30 bits, so 4 bytes, where
  // three times BytesPerLine would give 6.
  return (lineBits * height + 7) / 8;
}

uint64_t DataSizeOf(const RawImageDescription& d) { return BufferSize(d.Width, d.Height, d.BitsPerPixel, d.LineEnd); }

uint64_t MaskSizeOf(const RawImageDescription& d) {
  if (d.MaskBitsPerPixel == 0) return 0;
  return BufferSize(d.Width, d.Height, d.MaskBitsPerPixel, d.MaskLineEnd);
}

RawImageDescription WithSize(RawImageDescription description, uint32_t width, uint32_t height) {
  description.Width = width;
  description.Height = height;
  return description;
}

RawImageDescription ReaderDescriptionForDepth(uint32_t width, uint32_t height, uint32_t depth) {
  // Depths 2 to 8 and 17 to 24 match no branch below and keep this 24-bit layout. The branches
  // leave the 1-bit mask in place.
  RawImageDescription d = WithSize(Desc24BGRMasked, width, height);
  if (depth == 0 || depth >= 25) {
    d.Depth = 32;
    d.BitsPerPixel = 32;
    d.AlphaBits = 8;
    d.AlphaShift = 24;
  } else if (depth == 1) {
    d.Format = RawImageFormat::fmtGray;
    d.Depth = 1;
    d.BitsPerPixel = 1;
    d.LineEnd = RawImageLineEnd::endWord;
    d.RedBits = d.GreenBits = d.BlueBits = 1;
    d.RedShift = d.GreenShift = d.BlueShift = 0;
  } else if (depth >= 9 && depth <= 15) {
    d.Depth = 15;
    d.BitsPerPixel = 16;
    // Red takes bits 10 to 14, green 5 to 9 and blue 0 to 4; the top bit of the 16 carries
    // nothing.
    d.RedBits = d.GreenBits = d.BlueBits = 5;
    d.RedShift = 10;
    d.GreenShift = 5;
    d.BlueShift = 0;
  } else if (depth == 16) {
    d.Depth = 16;
    d.BitsPerPixel = 16;
    // Green gets the sixth bit: red takes bits 11 to 15, green 5 to 10 and blue 0 to 4.
    d.RedBits = 5;
    d.RedShift = 11;
    d.GreenBits = 6;
    d.GreenShift = 5;
    d.BlueBits = 5;
    d.BlueShift = 0;
  }
  return d;
}

}  // namespace talvik
