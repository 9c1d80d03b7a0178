/*
 * Decodes one stored line into colours with 16 bits per channel, and for palette files into
 * indexes too. DecodeDibLine picks the decoder from the header alone and keeps nothing between
 * calls. The caller provides the line as packed pixels and output arrays with room for width
 * entries.
 */
#include "codecs/bmp/dib_line_decoder.h"

#include "codecs/bmp/dib_bitfields.h"
#include "codecs/bmp/little_endian.h"

namespace talvik {

using bmp::ReadLE16;
using bmp::ReadLE32;

namespace {

constexpr uint32_t kFiveBitMask = 0x1F;
constexpr uint32_t kRgb555GreenShift = 5;
constexpr uint32_t kRgb555RedShift = 10;

uint8_t IndexAt(const uint8_t* line, uint8_t bitCount, uint32_t x) {
  switch (bitCount) {
    case 1:
      // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted down by 5.
      return (line[x / 8] >> (7 - x % 8)) & 1;
    case 4:
      // Even pixels take the high half of a byte, odd ones the low half: x = 3 is the low half of
      // byte 1.
      return x % 2 == 0 ? line[x / 2] >> 4 : line[x / 2] & 0x0F;
    default:
      return line[x];
  }
}

void DecodeIndexLine(const uint8_t* line, uint8_t bitCount, uint32_t width, const Rgba16* palette,
                     uint8_t* indexes, Rgba16* colors) {
  for (uint32_t x = 0; x < width; ++x) {
    indexes[x] = IndexAt(line, bitCount, x);
    // The index is used as it is, so the palette must hold 2^BitCount entries; DibHeaderReader
    // pads it to that.
    colors[x] = palette[indexes[x]];
  }
}

void DecodeRgb555Line(const uint8_t* line, uint32_t width, Rgba16* colors) {
  for (uint32_t x = 0; x < width; ++x) {
    // Red is in bits 10 to 14, green in 5 to 9 and blue in 0 to 4, so 0x7C00 has red 31 and
    // nothing else. The top bit is masked away.
    const uint32_t value = ReadLE16(line + 2 * x);
    colors[x] = MakeColor(ExpandFiveBits((value >> kRgb555RedShift) & kFiveBitMask),
                          ExpandFiveBits((value >> kRgb555GreenShift) & kFiveBitMask), ExpandFiveBits(value & kFiveBitMask));
  }
}

void DecodeBgrLine(const uint8_t* line, uint32_t width, Rgba16* colors) {
  for (uint32_t x = 0; x < width; ++x, line += 3) colors[x] = MakeColor(ExpandByte(line[2]), ExpandByte(line[1]), ExpandByte(line[0]));
}

// Without an alpha mask the fourth byte is ignored and the pixel is opaque.
void DecodeBgraLine(const uint8_t* line, uint32_t width, bool hasAlpha, Rgba16* colors) {
  for (uint32_t x = 0; x < width; ++x, line += 4)
    colors[x] = MakeColor(ExpandByte(line[2]), ExpandByte(line[1]), ExpandByte(line[0]),
                          hasAlpha ? ExpandByte(line[3]) : AlphaOpaque);
}

uint16_t Channel(const DibHeaderInfo& info, DibChannel channel, uint32_t value) {
  return ExpandBitField(value, info.ChannelMasks[channel], info.ChannelShifts[channel], info.ChannelSizes[channel]);
}

void DecodeBitfieldLine(const DibHeaderInfo& info, const uint8_t* line, uint32_t width, Rgba16* colors) {
  const uint32_t bytesPerPixel = info.BitCount / 8u;
  for (uint32_t x = 0; x < width; ++x) {
    // Four bytes are read whatever the pixel size, so the buffer must stay readable past the last
    // pixel, by two bytes for 16-bit files. The masks then pick out the channel bits.
    const uint32_t value = ReadLE32(line + bytesPerPixel * x);
    colors[x] = MakeColor(Channel(info, chRed, value), Channel(info, chGreen, value), Channel(info, chBlue, value),
                          info.HasAlphaMask() ? Channel(info, chAlpha, value) : AlphaOpaque);
  }
}

}  // namespace

// Bit fields are tested before the bit count, because 16, 24 and 32 bits occur with either
// encoding and the fixed layouts would ignore the file's masks.
void DecodeDibLine(const DibHeaderInfo& info, const uint8_t* line, uint32_t width, const Rgba16* palette,
                   uint8_t* indexes, Rgba16* colors) {
  if (info.HasPalette()) {
    DecodeIndexLine(line, info.BitCount, width, palette, indexes, colors);
  } else if (info.Encoding == DibEncoding::encBitfield) {
    DecodeBitfieldLine(info, line, width, colors);
  } else if (info.BitCount == 16) {
    DecodeRgb555Line(line, width, colors);
  } else if (info.BitCount == 24) {
    DecodeBgrLine(line, width, colors);
  } else {
    DecodeBgraLine(line, width, info.HasAlphaMask(), colors);
  }
}

}  // namespace talvik
