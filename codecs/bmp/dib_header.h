// What a device-independent bitmap's info header says, and the checks it must
// pass before anything is allocated or stored.
#pragma once

#include <array>
#include <cstdint>

namespace talvik {

enum class DibEncoding : uint8_t { encRGB, encRLE, encBitfield, encJpeg, encPng, encHuffman };

// "RGB", "RLE", "Bitfield", "Jpeg", "Png", "Huffman".
const char* DibEncodingName(DibEncoding encoding);

enum DibChannel { chRed, chGreen, chBlue, chAlpha };

struct DibHeaderInfo {
  uint32_t HeaderSize = 0;
  uint32_t Width = 0;   // as stored: a negative file width shows as a value above INT32_MAX
  uint32_t Height = 0;  // always positive; BottomUp tells the stored line order
  uint8_t BitCount = 0;  // the low 8 bits of the stored bit count
  DibEncoding Encoding = DibEncoding::encRGB;
  uint16_t PaletteCount = 0;
  bool BottomUp = true;
  // Indexed by DibChannel.
  std::array<uint32_t, 4> ChannelMasks{};
  std::array<uint8_t, 4> ChannelShifts{};
  std::array<uint8_t, 4> ChannelSizes{};

  bool HasPalette() const { return BitCount <= 8; }
  bool HasAlphaMask() const { return ChannelSizes[chAlpha] != 0; }
};

// The 12-byte core header.
DibHeaderInfo ParseCoreHeader(const uint8_t* header);

// The first 40 bytes of any other header. Raises "Bitmap with unknown
// compression (%d)" and "Bitmap with unsupported compression (%s)".
DibHeaderInfo ParseInfoHeader(const uint8_t* header, uint32_t headerSize);

// Raises "Wrong bitmap bit count: %d" or "Bitmap with wrong combination of bit
// count (%d) and compression (%s)".
void CheckBitCountAndEncoding(const DibHeaderInfo& info);

// Bytes of one stored line, padded to four bytes (64-bit: widths are hostile).
uint64_t DibLineSize(uint8_t bitCount, uint32_t width);

// Raises "Bitmap header is truncated".
[[noreturn]] void RaiseTruncatedHeader();

}  // namespace talvik
