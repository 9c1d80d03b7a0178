// The pixel-layout record of a raw image and the standard layouts.
#pragma once

#include <cstdint>

namespace talvik {

enum class RawImageFormat : uint32_t { fmtNone, fmtRGBA, fmtGray };
enum class RawImageBitOrder : uint32_t { bitLowFirst, bitHighFirst };
enum class RawImageByteOrder : uint32_t { byteLSBFirst, byteMSBFirst };
enum class RawImageLineOrder : uint32_t { lineTopDown, lineBottomUp };
enum class RawImageLineEnd : uint32_t { endPacked, endByte, endWord, endDWord, endQWord, endDQWord };

struct RawImageDescription {
  RawImageFormat Format = RawImageFormat::fmtNone;
  uint32_t Width = 0;
  uint32_t Height = 0;
  uint8_t Depth = 0;  // bits that carry colour and alpha
  RawImageBitOrder BitOrder = RawImageBitOrder::bitLowFirst;
  RawImageByteOrder ByteOrder = RawImageByteOrder::byteLSBFirst;
  RawImageLineOrder LineOrder = RawImageLineOrder::lineTopDown;
  RawImageLineEnd LineEnd = RawImageLineEnd::endPacked;
  uint8_t BitsPerPixel = 0;  // bits a pixel occupies
  uint8_t RedBits = 0, RedShift = 0;  // gray for RawImageFormat::fmtGray
  uint8_t GreenBits = 0, GreenShift = 0;
  uint8_t BlueBits = 0, BlueShift = 0;
  uint8_t AlphaBits = 0, AlphaShift = 0;
  uint8_t MaskBitsPerPixel = 0;
  uint8_t MaskShift = 0;
  RawImageLineEnd MaskLineEnd = RawImageLineEnd::endPacked;
  RawImageBitOrder MaskBitOrder = RawImageBitOrder::bitLowFirst;
  uint16_t PaletteColorCount = 0;
  uint8_t PaletteBitsPerIndex = 0;
  uint8_t PaletteShift = 0;
  RawImageLineEnd PaletteLineEnd = RawImageLineEnd::endPacked;
  RawImageBitOrder PaletteBitOrder = RawImageBitOrder::bitLowFirst;
  RawImageByteOrder PaletteByteOrder = RawImageByteOrder::byteLSBFirst;

  // Layout equality: fields that cannot matter (a position of a zero-width
  // channel, mask and palette details when absent) are not compared.
  bool operator==(const RawImageDescription& other) const;
  // Every field equal.
  bool IdenticalTo(const RawImageDescription& other) const;
};

// Buffer arithmetic, all in 64 bits.
uint64_t BitsPerLine(uint64_t width, uint32_t bitsPerPixel, RawImageLineEnd lineEnd);
uint64_t BytesPerLine(uint64_t width, uint32_t bitsPerPixel, RawImageLineEnd lineEnd);
// Saturates at UINT64_MAX instead of overflowing.
uint64_t BufferSize(uint64_t width, uint64_t height, uint32_t bitsPerPixel, RawImageLineEnd lineEnd);
uint64_t DataSizeOf(const RawImageDescription& description);
uint64_t MaskSizeOf(const RawImageDescription& description);

RawImageDescription WithSize(RawImageDescription description, uint32_t width, uint32_t height);

namespace detail {

constexpr RawImageDescription MakeStandardDescription(uint8_t depth, uint8_t alphaBits, bool masked) {
  RawImageDescription d;
  d.Format = RawImageFormat::fmtRGBA;
  d.Depth = depth;
  d.LineEnd = RawImageLineEnd::endDWord;
  d.BitsPerPixel = depth;
  d.RedBits = 8;
  d.RedShift = 16;
  d.GreenBits = 8;
  d.GreenShift = 8;
  d.BlueBits = 8;
  d.AlphaBits = alphaBits;
  d.AlphaShift = alphaBits != 0 ? 24 : 0;
  if (masked) {
    d.MaskBitsPerPixel = 1;
    d.MaskLineEnd = RawImageLineEnd::endWord;
  }
  return d;
}

}  // namespace detail

// Standard layouts (size 0 x 0; see WithSize), all low bit first, little-endian,
// top-down, lines padded to 32 bits. In bytes: B, G, R and B, G, R, A; the
// masked ones add a 1-bit mask with 16-bit line padding.
inline constexpr RawImageDescription Desc24BGR = detail::MakeStandardDescription(24, 0, false);
inline constexpr RawImageDescription Desc24BGRMasked = detail::MakeStandardDescription(24, 0, true);
inline constexpr RawImageDescription Desc32BGRA = detail::MakeStandardDescription(32, 8, false);
inline constexpr RawImageDescription Desc32BGRAMasked = detail::MakeStandardDescription(32, 8, true);

// The layout a reader gives its destination for a file of the given bit depth.
RawImageDescription ReaderDescriptionForDepth(uint32_t width, uint32_t height, uint32_t depth);

}  // namespace talvik
