/*
 * Turns one row of palette indexes, 16-bit colours or raw raster bytes into the pixel bytes of a
 * BMP line. The caller owns the line buffer and its padding; nothing is written past the row's own
 * pixels.
 */
#include "codecs/bmp/bmp_row_packer.h"

#include "codecs/bmp/little_endian.h"

namespace talvik {

using bmp::WriteLE16;

namespace {

// 24- and 32-bit pixels are stored in the standard byte order (B, G, R, A).
constexpr size_t kBgraBytes = 4;

// Drops the low byte without rounding, so 0x12FF becomes 0x12.
uint8_t High(uint16_t channel) { return static_cast<uint8_t>(channel >> 8); }

// Five bits a channel with the top bit left clear: full red gives 31 << 10 = 0x7C00.
uint16_t Pack555(const Rgba16& c) {
  return static_cast<uint16_t>(((High(c.red) >> 3) << 10) | ((High(c.green) >> 3) << 5) | (High(c.blue) >> 3));
}

// Green keeps six bits, matching the masks the writer stores: full green gives 63 << 5 = 0x07E0.
uint16_t Pack565(const Rgba16& c) {
  return static_cast<uint16_t>(((High(c.red) >> 3) << 11) | ((High(c.green) >> 2) << 5) | (High(c.blue) >> 3));
}

}  // namespace

// Partly filled bytes count whole: 10 pixels take 2 bytes at 1 bit, and 5 pixels take 3 at 4 bits.
// Depth 15 needs its own case, because 15 / 8 would give one byte a pixel.
uint64_t BmpRowBytes(uint8_t colorDepth, uint32_t width) {
  switch (colorDepth) {
    case 1:
      return (uint64_t{width} + 7) / 8;
    case 4:
      return (uint64_t{width} + 1) / 2;
    case 15:
      return uint64_t{width} * 2;
    default:
      return uint64_t{width} * (colorDepth / 8u);
  }
}

void PackIndexRow(const uint8_t* indexes, uint32_t width, uint8_t colorDepth, uint8_t* line) {
  for (uint32_t x = 0; x < width; ++x) {
    if (colorDepth == 1) {
      // The leftmost pixel is the highest bit, so pixel 9 sets 0x40 in byte 1.
      if (indexes[x] != 0) line[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    } else if (colorDepth == 4) {
      // Even pixels fill the high half of the byte and odd ones the low half.
      line[x / 2] |= static_cast<uint8_t>(x % 2 == 0 ? indexes[x] << 4 : indexes[x] & 0x0F);
    } else {
      line[x] = indexes[x];
    }
  }
}

void PackColorRow(const Rgba16* colors, uint32_t width, uint8_t colorDepth, uint8_t* line) {
  for (uint32_t x = 0; x < width; ++x) {
    const Rgba16& c = colors[x];
    switch (colorDepth) {
      case 15:
        WriteLE16(line + 2 * x, Pack555(c));
        break;
      case 16:
        WriteLE16(line + 2 * x, Pack565(c));
        break;
      case 24:
        line[3 * x] = High(c.blue);
        line[3 * x + 1] = High(c.green);
        line[3 * x + 2] = High(c.red);
        break;
      default:
        line[4 * x] = High(c.blue);
        line[4 * x + 1] = High(c.green);
        line[4 * x + 2] = High(c.red);
        line[4 * x + 3] = High(c.alpha);
        break;
    }
  }
}

bool PacksDirectRows(uint8_t colorDepth) { return colorDepth == 24 || colorDepth == 32; }

void PackDirectRow(const uint8_t* pixels, const DirectPixelLayout& layout, uint32_t width, uint8_t colorDepth,
                   uint8_t* line) {
  const size_t outBytes = colorDepth / 8u;
  // The two pointers move by their own pixel sizes, so RGBA rows can fill a 24-bit line with the
  // alpha passed over.
  for (uint32_t x = 0; x < width; ++x, pixels += layout.bytesPerPixel, line += outBytes) {
    line[kBlueByte] = pixels[layout.blue];
    line[kGreenByte] = pixels[layout.green];
    line[kRedByte] = pixels[layout.red];
    if (outBytes == kBgraBytes) line[kAlphaByte] = layout.alpha >= 0 ? pixels[layout.alpha] : kOpaqueByte;
  }
}

}  // namespace talvik
