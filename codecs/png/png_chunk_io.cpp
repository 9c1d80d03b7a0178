/*
 * Frames PNG chunks on a stream as length, type code, data and CRC, with the integers big-endian.
 * On reading, ReadChunkHead comes first, the caller then consumes the data while computing its
 * CRC, and CheckChunkCrc ends the chunk. On writing, both EmitChunk overloads refuse a chunk
 * without a type and leave the rest to WriteChunk.
 */
#include "codecs/png/png_chunk_io.h"

#include <algorithm>
#include <array>

#include "imaging/big_endian.h"
#include "codecs/png/png_exception.h"

namespace talvik {

namespace {

constexpr size_t kLengthOffset = 0;
constexpr size_t kCodeOffset = 4;

// The data must hold at least length bytes. The CRC covers the type code and the data but not the
// length field, so a chunk without data still gets one and takes 12 bytes.
void WriteChunk(Stream& stream, const PngChunkCode& code, const uint8_t* data, uint32_t length) {
  std::array<uint8_t, kChunkHeadLength> head{};
  WriteBigEndian32(head.data() + kLengthOffset, length);
  std::copy(code.begin(), code.end(), head.begin() + kCodeOffset);
  std::array<uint8_t, kChunkCrcLength> crc{};
  WriteBigEndian32(crc.data(), PngCrc(code, data, length));
  stream.WriteBuffer(head.data(), head.size());
  stream.WriteBuffer(data, length);
  stream.WriteBuffer(crc.data(), crc.size());
}

// A code of zero bytes throughout counts as not set.
bool HasCode(const PngChunkCode& code) {
  return code != PngChunkCode{};
}

}  // namespace

void ReadChunkHead(Stream& stream, PngChunk& chunk) {
  std::array<uint8_t, kChunkHeadLength> head{};
  const size_t got = stream.Read(head.data(), head.size());
  // No byte at all means the stream ended between two chunks, which is told apart from an end
  // inside a head.
  if (got == 0) throw PNGImageException("PNG stream ends before the IEND chunk");
  if (got < head.size()) throw PNGImageException("PNG stream ends inside a chunk header");
  chunk.Length = ReadBigEndian32(head.data() + kLengthOffset);
  std::copy_n(head.begin() + kCodeOffset, chunk.Code.size(), chunk.Code.begin());
  chunk.Kind = ChunkKindOf(chunk.Code);
  if (chunk.Length > kMaxChunkLength) throw PNGImageException("Invalid chunklength");
  // A hostile length must not make us allocate what the file cannot hold.
  if (static_cast<int64_t>(chunk.Length) > stream.Remaining()) RaiseChunkPastStreamEnd();
}

void RaiseChunkPastStreamEnd() { throw PNGImageException("Chunk length exceeds stream length"); }

void CheckChunkCrc(Stream& stream, PngChunk& chunk, uint32_t computed) {
  std::array<uint8_t, kChunkCrcLength> crc{};
  if (stream.Read(crc.data(), crc.size()) != crc.size()) throw PNGImageException("PNG stream ends inside a chunk CRC");
  // Stored before the comparison, so the file's value stays in the chunk even when the check
  // raises.
  chunk.Crc = ReadBigEndian32(crc.data());
  if (chunk.Crc != computed) throw PNGImageException("CRC check failed");
}

void EmitSignature(Stream& stream) { stream.WriteBuffer(PngSignature.data(), PngSignature.size()); }

void EmitHeaderChunk(Stream& stream, const PngHeader& header) {
  std::array<uint8_t, png_header::kLength> data{};
  EncodeHeader(header, data.data());
  EmitChunk(stream, PngChunkKind::ckIHDR, data.data(), static_cast<uint32_t>(data.size()));
}

void EmitChunk(Stream& stream, const PngChunk& chunk) {
  // An unknown kind is accepted as long as the chunk carries its own code, which is what gets
  // written.
  if (chunk.Kind == PngChunkKind::ckUnknown && !HasCode(chunk.Code)) throw PNGImageException("Doesn't have a chunktype to write");
  WriteChunk(stream, chunk.Code, chunk.Data.data(), chunk.Length);
}

void EmitChunk(Stream& stream, PngChunkKind kind, const uint8_t* data, uint32_t length) {
  // The kind indexes the name table below, so ckUnknown is refused before the lookup.
  if (kind == PngChunkKind::ckUnknown) throw PNGImageException("Doesn't have a chunktype to write");
  WriteChunk(stream, PngChunkNames[static_cast<size_t>(kind)], data, length);
}

}  // namespace talvik
