/*
 * Frames PNG chunks as a big-endian length, the type code, the data and a CRC. Data that is
 * complete goes through either EmitChunk, which refuses a chunk without a type code and hands the
 * rest to one shared routine. PngChunkStream serves data whose length is not known yet: its
 * constructor writes the head, each Write extends the data, the count and the running CRC, and End
 * must come last to complete the chunk.
 */
#include "codecs/png/png_chunk_writer.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "codecs/png/png_exception.h"
#include "imaging/big_endian.h"

namespace talvik {

namespace {

constexpr size_t kLengthOffset = 0;
constexpr size_t kCodeOffset = 4;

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

bool HasCode(const PngChunkCode& code) { return code != PngChunkCode{}; }

}  // namespace

void EmitSignature(Stream& stream) { stream.WriteBuffer(PngSignature.data(), PngSignature.size()); }

void EmitHeaderChunk(Stream& stream, const PngHeader& header) {
  std::array<uint8_t, png_header::kLength> data{};
  EncodeHeader(header, data.data());
  EmitChunk(stream, PngChunkKind::ckIHDR, data.data(), static_cast<uint32_t>(data.size()));
}

void EmitChunk(Stream& stream, const PngChunk& chunk) {
  // An unknown kind can still be written when the chunk carries its own code, because the code
  // written is chunk.Code and not a name looked up by kind.
  if (chunk.Kind == PngChunkKind::ckUnknown && !HasCode(chunk.Code)) throw PNGImageException("Doesn't have a chunktype to write");
  WriteChunk(stream, chunk.Code, chunk.Data.data(), chunk.Length);
}

void EmitChunk(Stream& stream, PngChunkKind kind, const uint8_t* data, uint32_t length) {
  if (kind == PngChunkKind::ckUnknown) throw PNGImageException("Doesn't have a chunktype to write");
  WriteChunk(stream, PngChunkNames[static_cast<size_t>(kind)], data, length);
}


PngChunkStream::PngChunkStream(Stream& stream, PngChunkKind kind) : stream_(stream), headPosition_(stream.Position()) {
  const PngChunkCode& code = PngChunkNames[static_cast<size_t>(kind)];
  std::array<uint8_t, kChunkHeadLength> head{};
  // The four bytes before the code stay zero until End comes back to headPosition_ with the real
  // length.
  std::copy(code.begin(), code.end(), head.begin() + sizeof(uint32_t));
  stream_.WriteBuffer(head.data(), head.size());
  // The CRC covers the type code but not the length, so it can start before the length is known.
  crc_ = PngCrcUpdate(kPngCrcStart, code.data(), code.size());
}

size_t PngChunkStream::Write(const void* buffer, size_t count) {
  stream_.WriteBuffer(buffer, count);
  crc_ = PngCrcUpdate(crc_, static_cast<const uint8_t*>(buffer), count);
  length_ += count;
  return count;
}

void PngChunkStream::End() {
  // The count has 64 bits, so a total too large is refused here before the cast to 32 bits could
  // cut it.
  if (length_ > kMaxChunkLength) throw PNGImageException("Chunk too long to write");
  std::array<uint8_t, kChunkCrcLength> crc{};
  WriteBigEndian32(crc.data(), ~crc_);
  stream_.WriteBuffer(crc.data(), crc.size());
  // Kept so that the stream ends up behind the CRC; left after the patched length, the next write
  // would overwrite this chunk's type code.
  const int64_t end = stream_.Position();
  std::array<uint8_t, sizeof(uint32_t)> length{};
  WriteBigEndian32(length.data(), static_cast<uint32_t>(length_));
  stream_.SetPosition(headPosition_);
  stream_.WriteBuffer(length.data(), length.size());
  stream_.SetPosition(end);
}

size_t PngChunkStream::Read(void*, size_t) { throw std::logic_error("a PNG chunk being written cannot be read"); }

// Answers only the question for the current position, counted from the chunk's first data byte:
// after writes of 10 and 5 bytes it gives 15.
int64_t PngChunkStream::Seek(int64_t offset, SeekOrigin origin) {
  if (offset != 0 || origin != SeekOrigin::Current) throw std::logic_error("a PNG chunk being written cannot seek");
  return static_cast<int64_t>(length_);
}

void PngChunkStream::SetSize(int64_t) { throw std::logic_error("a PNG chunk being written cannot be cut"); }

}  // namespace talvik
