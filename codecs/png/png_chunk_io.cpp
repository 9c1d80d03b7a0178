#include "codecs/png/png_chunk_io.h"

#include <algorithm>
#include <array>

#include "codecs/png/png_byte_order.h"
#include "codecs/png/png_exception.h"

namespace talvik {

namespace {

constexpr size_t kLengthOffset = 0;
constexpr size_t kCodeOffset = 4;
// Data not kept passes through blocks of this size on its way into the CRC.
constexpr size_t kCrcBlockSize = 16384;
[[noreturn]] void RaiseChunkPastStream() { throw PNGImageException("Chunk length exceeds stream length"); }

// Reads count bytes into the running CRC only.
uint32_t SkipIntoCrc(Stream& stream, size_t count, uint32_t crc) {
  std::array<uint8_t, kCrcBlockSize> block;
  while (count > 0) {
    const size_t piece = std::min(count, block.size());
    if (stream.Read(block.data(), piece) != piece) RaiseChunkPastStream();
    crc = PngCrcUpdate(crc, block.data(), piece);
    count -= piece;
  }
  return crc;
}

void WriteChunk(Stream& stream, const PngChunkCode& code, const uint8_t* data, uint32_t length) {
  std::array<uint8_t, kChunkHeadLength> head{};
  png::WriteBigEndian32(head.data() + kLengthOffset, length);
  std::copy(code.begin(), code.end(), head.begin() + kCodeOffset);
  std::array<uint8_t, kChunkCrcLength> crc{};
  png::WriteBigEndian32(crc.data(), PngCrc(code, data, length));
  stream.WriteBuffer(head.data(), head.size());
  stream.WriteBuffer(data, length);
  stream.WriteBuffer(crc.data(), crc.size());
}

bool HasCode(const PngChunkCode& code) {
  return code != PngChunkCode{};
}

}  // namespace

void ReadChunkHead(Stream& stream, PngChunk& chunk) {
  std::array<uint8_t, kChunkHeadLength> head{};
  const size_t got = stream.Read(head.data(), head.size());
  if (got == 0) throw PNGImageException("PNG stream ends before the IEND chunk");
  if (got < head.size()) throw PNGImageException("PNG stream ends inside a chunk header");
  chunk.Length = png::ReadBigEndian32(head.data() + kLengthOffset);
  std::copy_n(head.begin() + kCodeOffset, chunk.Code.size(), chunk.Code.begin());
  chunk.Kind = ChunkKindOf(chunk.Code);
}

void ReadChunkData(Stream& stream, PngChunk& chunk, size_t keep) {
  const uint32_t length = chunk.Length;
  if (length > kMaxChunkLength) throw PNGImageException("Invalid chunklength");
  if (static_cast<int64_t>(length) > stream.Remaining()) RaiseChunkPastStream();
  const auto kept = static_cast<uint32_t>(std::min<size_t>(length, keep));
  chunk.Resize(kept);
  chunk.Length = length;
  if (kept > 0 && stream.Read(chunk.Data.data(), kept) != kept) RaiseChunkPastStream();
  uint32_t crc = PngCrcUpdate(PngCrcUpdate(kPngCrcStart, chunk.Code.data(), chunk.Code.size()), chunk.Data.data(), kept);
  crc = SkipIntoCrc(stream, length - kept, crc);
  std::array<uint8_t, kChunkCrcLength> stored{};
  if (stream.Read(stored.data(), stored.size()) != stored.size()) throw PNGImageException("PNG stream ends inside a chunk CRC");
  chunk.Crc = png::ReadBigEndian32(stored.data());
  if (chunk.Crc != ~crc) throw PNGImageException("CRC check failed");
}

void EmitChunk(Stream& stream, const PngChunk& chunk) {
  if (chunk.Kind == ckUnknown && !HasCode(chunk.Code)) throw PNGImageException("Doesn't have a chunktype to write");
  WriteChunk(stream, chunk.Code, chunk.Data.data(), chunk.Length);
}

void EmitChunk(Stream& stream, PngChunkKind kind, const uint8_t* data, uint32_t length) {
  if (kind == ckUnknown) throw PNGImageException("Doesn't have a chunktype to write");
  WriteChunk(stream, PngChunkNames[static_cast<size_t>(kind)], data, length);
}

}  // namespace talvik
