/*
 * Translates between the stored and in-memory forms of chunk codes and IHDR data, and computes
 * chunk checksums. One table, PngChunkNames, serves both directions: ChunkKindOf searches it and
 * SetKind indexes it. The header functions only move fields, so judging their values is left to
 * the caller, who must supply all 13 bytes.
 */
#include "codecs/png/png_constants.h"

#include <zlib.h>

#include <algorithm>

#include "imaging/big_endian.h"

namespace talvik {

namespace {

// The 5 is four letters and the terminating null; a literal of another length does not compile.
constexpr PngChunkCode Code(const char (&text)[5]) {
  return PngChunkCode{static_cast<uint8_t>(text[0]), static_cast<uint8_t>(text[1]), static_cast<uint8_t>(text[2]),
                      static_cast<uint8_t>(text[3])};
}

}  // namespace

// Must keep the order of PngChunkKind, since an entry's position is cast to its kind and back.
const std::array<PngChunkCode, kPngKnownChunkCount> PngChunkNames{
    Code("IHDR"), Code("cHRM"), Code("gAMA"), Code("sBIT"), Code("PLTE"), Code("bKGD"), Code("hIST"),
    Code("tRNS"), Code("oFFs"), Code("pHYs"), Code("IDAT"), Code("tIME"), Code("sCAL"), Code("tEXt"),
    Code("zTXt"), Code("IEND"), Code("sRGB"), Code("iCCP"), Code("iTXt"), Code("sPLT")};

PngChunkKind ChunkKindOf(const PngChunkCode& code) {
  // An unlisted code gives end(), whose distance of 20 is the value of ckUnknown.
  const auto found = std::find(PngChunkNames.begin(), PngChunkNames.end(), code);
  return static_cast<PngChunkKind>(found - PngChunkNames.begin());
}

void PngChunk::Resize(uint32_t length) {
  if (length > Data.size()) {
    // Allocated before anything changes, so a failure leaves Data and Length as they were. The
    // swap copies none of the old bytes.
    std::vector<uint8_t> larger(length);
    Data.swap(larger);
  }
  Length = length;
}

void PngChunk::SetKind(PngChunkKind kind) {
  Kind = kind;
  // ckUnknown is one past the table's end, so Code then keeps what it held.
  if (kind != PngChunkKind::ckUnknown) Code = PngChunkNames[static_cast<size_t>(kind)];
}

PngHeader DecodeHeader(const uint8_t* bytes) {
  using namespace png_header;
  PngHeader header;
  header.Width = ReadBigEndian32(bytes + kWidthOffset);
  header.Height = ReadBigEndian32(bytes + kHeightOffset);
  header.BitDepth = bytes[kBitDepthOffset];
  header.ColorType = bytes[kColorTypeOffset];
  header.CompressionMethod = bytes[kCompressionOffset];
  header.FilterMethod = bytes[kFilterOffset];
  header.InterlaceMethod = bytes[kInterlaceOffset];
  return header;
}

void EncodeHeader(const PngHeader& header, uint8_t* bytes) {
  using namespace png_header;
  WriteBigEndian32(bytes + kWidthOffset, header.Width);
  WriteBigEndian32(bytes + kHeightOffset, header.Height);
  bytes[kBitDepthOffset] = header.BitDepth;
  bytes[kColorTypeOffset] = header.ColorType;
  bytes[kCompressionOffset] = header.CompressionMethod;
  bytes[kFilterOffset] = header.FilterMethod;
  bytes[kInterlaceOffset] = header.InterlaceMethod;
}

// zlib's crc32 is the same CRC-32, table-driven several bytes at a time; it
// takes and answers the finished (complemented) value, the register here is
// kept uncomplemented.
uint32_t PngCrcUpdate(uint32_t crc, const uint8_t* bytes, size_t count) {
  // For a null buffer crc32_z answers its initial value and drops the running one, so empty data
  // must not reach it.
  if (count == 0) return crc;
  return ~static_cast<uint32_t>(crc32_z(~crc & 0xFFFFFFFFu, bytes, count));
}

// The type code goes in before the data; the length field is not part of a chunk's CRC.
uint32_t PngCrc(const PngChunkCode& code, const uint8_t* data, size_t count) {
  uint32_t crc = PngCrcUpdate(kPngCrcStart, code.data(), code.size());
  crc = PngCrcUpdate(crc, data, count);
  return ~crc;
}

}  // namespace talvik
