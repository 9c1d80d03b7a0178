// On-disk constants of PNG shared by the reader and the writer: the
// signature, the chunk type codes, the chunk and header records and the CRC.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace talvik {

inline constexpr std::array<uint8_t, 8> PngSignature{137, 80, 78, 71, 13, 10, 26, 10};

using PngChunkCode = std::array<uint8_t, 4>;

// The chunk types this codec knows by name, numbered in this order; any other
// code is ckUnknown. Codes compare byte for byte, so case matters.
enum class PngChunkKind : uint8_t {
  ckIHDR, ckcHRM, ckgAMA, cksBIT, ckPLTE, ckbKGD, ckhIST, cktRNS, ckoFFs, ckpHYs,
  ckIDAT, cktIME, cksCAL, cktEXt, ckzTXt, ckIEND, cksRGB, ckiCCP, ckiTXt, cksPLT,
  ckUnknown
};

inline constexpr size_t kPngKnownChunkCount = static_cast<size_t>(PngChunkKind::ckUnknown);
extern const std::array<PngChunkCode, kPngKnownChunkCount> PngChunkNames;

PngChunkKind ChunkKindOf(const PngChunkCode& code);

// One chunk being read or written. The data buffer is reused from chunk to
// chunk and only grows; Length tells how much of it belongs to the chunk.
struct PngChunk {
  uint32_t Length = 0;
  uint32_t Crc = 0;
  PngChunkCode Code{};
  std::vector<uint8_t> Data;
  PngChunkKind Kind = PngChunkKind::ckUnknown;

  // Makes room for length bytes (keeping nothing) and records the length.
  void Resize(uint32_t length);
  // The code of a known kind, ready for writing.
  void SetKind(PngChunkKind kind);
};

// The IHDR fields in host order.
struct PngHeader {
  uint32_t Width = 0;
  uint32_t Height = 0;
  uint8_t BitDepth = 0;
  uint8_t ColorType = 0;
  uint8_t CompressionMethod = 0;
  uint8_t FilterMethod = 0;
  uint8_t InterlaceMethod = 0;
};

// Layout of the IHDR data.
namespace png_header {
inline constexpr size_t kWidthOffset = 0;
inline constexpr size_t kHeightOffset = 4;
inline constexpr size_t kBitDepthOffset = 8;
inline constexpr size_t kColorTypeOffset = 9;
inline constexpr size_t kCompressionOffset = 10;
inline constexpr size_t kFilterOffset = 11;
inline constexpr size_t kInterlaceOffset = 12;
inline constexpr size_t kLength = 13;
}  // namespace png_header

PngHeader DecodeHeader(const uint8_t* bytes);
void EncodeHeader(const PngHeader& header, uint8_t* bytes);

// Colour types of the PNG standard; the bits say palette, colour and alpha.
inline constexpr uint8_t kColorTypeGray = 0;
inline constexpr uint8_t kColorTypeRgb = 2;
inline constexpr uint8_t kColorTypePalette = 3;
inline constexpr uint8_t kColorTypeGrayAlpha = 4;
inline constexpr uint8_t kColorTypeRgba = 6;
inline constexpr uint8_t kColorTypePaletteBit = 1;
inline constexpr uint8_t kColorTypeColorBit = 2;
inline constexpr uint8_t kColorTypeAlphaBit = 4;

// A PLTE entry: red, green and blue bytes. A tRNS key colour: one 16-bit
// sample for grey images, three for RGB ones.
inline constexpr size_t kPaletteEntryBytes = 3;
inline constexpr size_t kGrayKeyBytes = 2;
inline constexpr size_t kRgbKeyBytes = 6;

inline constexpr uint8_t kInterlaceNone = 0;
inline constexpr uint8_t kInterlaceAdam7 = 1;

// Chunks longer than this are invalid by the PNG standard.
inline constexpr uint32_t kMaxChunkLength = 0x7FFFFFFFu;

// Metadata chunks: eXIf (not among the kinds above, as nothing else reads
// it), the keyword of XMP in iTXt, a text keyword's longest length, and the
// one compression method of zTXt and iTXt (deflate).
inline constexpr PngChunkCode kExifChunkCode{'e', 'X', 'I', 'f'};
inline constexpr std::string_view kXmpTextKeyword = "XML:com.adobe.xmp";
inline constexpr size_t kMaxTextKeywordBytes = 79;
inline constexpr uint8_t kTextDeflateMethod = 0;

// Sizes of the chunk frame around the data.
inline constexpr size_t kChunkHeadLength = 8;  // length + type code
inline constexpr size_t kChunkCrcLength = 4;

// The CRC-32 of the PNG standard. Update runs the table step without the
// initial and final inversion; ChunkCrc is the complete value of a chunk.
inline constexpr uint32_t kPngCrcStart = 0xFFFFFFFFu;
uint32_t PngCrcUpdate(uint32_t crc, const uint8_t* bytes, size_t count);
uint32_t PngCrc(const PngChunkCode& code, const uint8_t* data, size_t count);

}  // namespace talvik
