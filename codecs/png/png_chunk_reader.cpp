/*
 * Walks a PNG file's chunks over one buffered stream. Next closes the chunk before, reads the new
 * head and starts left_ and crc_; Read lowers the one and extends the other with the bytes it
 * hands out, and Hold and Finish both go through it. Finish can therefore skip what the caller
 * left unread and still compare a CRC over the whole chunk.
 */
#include "codecs/png/png_chunk_reader.h"

#include <algorithm>

#include "codecs/png/png_exception.h"
#include "codecs/png/zlib_streams.h"
#include "imaging/big_endian.h"

namespace talvik {

namespace {

constexpr size_t kSkipBlockSize = kZlibBlockSize;
constexpr size_t kLengthOffset = 0;
constexpr size_t kCodeOffset = 4;

[[noreturn]] void RaiseChunkPastStreamEnd() { throw PNGImageException("Chunk length exceeds stream length"); }

// The length and type code of the next chunk (Length, Code and Kind).
void ReadChunkHead(Stream& stream, PngChunk& chunk) {
  std::array<uint8_t, kChunkHeadLength> head{};
  const size_t got = stream.Read(head.data(), head.size());
  // Nothing read means the file stopped between chunks; a partial head means it was cut inside
  // one.
  if (got == 0) throw PNGImageException("PNG stream ends before the IEND chunk");
  if (got < head.size()) throw PNGImageException("PNG stream ends inside a chunk header");
  chunk.Length = ReadBigEndian32(head.data() + kLengthOffset);
  std::copy_n(head.begin() + kCodeOffset, chunk.Code.size(), chunk.Code.begin());
  chunk.Kind = ChunkKindOf(chunk.Code);
  if (chunk.Length > kMaxChunkLength) throw PNGImageException("Invalid chunklength");
  // A hostile length must not make us allocate what the file cannot hold.
  if (static_cast<int64_t>(chunk.Length) > stream.Remaining()) RaiseChunkPastStreamEnd();
}

// Reads the CRC that ends a chunk into chunk.Crc; computed is the CRC of the
// chunk as read.
void CheckChunkCrc(Stream& stream, PngChunk& chunk, uint32_t computed) {
  std::array<uint8_t, kChunkCrcLength> crc{};
  if (stream.Read(crc.data(), crc.size()) != crc.size()) throw PNGImageException("PNG stream ends inside a chunk CRC");
  chunk.Crc = ReadBigEndian32(crc.data());
  if (chunk.Crc != computed) throw PNGImageException("CRC check failed");
}

}  // namespace

bool PngChunkReader::ReadSignature() {
  std::array<uint8_t, PngSignature.size()> signature{};
  return bytes_.Read(signature.data(), signature.size()) == signature.size() && signature == PngSignature;
}

PngHeader PngChunkReader::ReadHeaderChunk() {
  Next();
  // The span stays valid through Finish, which skips into skipBuffer_ and leaves held_ alone. The
  // length is tested before DecodeHeader, which gets a bare pointer.
  const std::span<const uint8_t> data = Hold();
  Finish();
  if (Current().Length < png_header::kLength) throw PNGImageException("PNG header chunk is too short");
  return DecodeHeader(data.data());
}

void PngChunkReader::Next() {
  Finish();
  ReadChunkHead(bytes_, chunk_);
  left_ = chunk_.Length;
  // A PNG CRC covers the type code and the data but not the length.
  crc_ = PngCrcUpdate(kPngCrcStart, chunk_.Code.data(), chunk_.Code.size());
  open_ = true;
}

size_t PngChunkReader::Read(uint8_t* buffer, size_t count) {
  // Never reads into the CRC that follows: asked for 4096 bytes with 13 left, it reads 13, and
  // then 0 on the next call.
  const size_t wanted = std::min<size_t>(count, left_);
  if (wanted == 0) return 0;
  if (bytes_.Read(buffer, wanted) != wanted) RaiseChunkPastStreamEnd();
  crc_ = PngCrcUpdate(crc_, buffer, wanted);
  left_ -= static_cast<uint32_t>(wanted);
  return wanted;
}

std::span<const uint8_t> PngChunkReader::Hold() {
  return {held_.data(), Read(held_.data(), held_.size())};
}

void PngChunkReader::Finish() {
  if (!open_) return;
  // Allocated at the first skip and kept for later ones. It must not be empty in the loop, where
  // Read would return 0 and left_ would never fall.
  if (left_ > 0 && skipBuffer_.empty()) skipBuffer_.resize(kSkipBlockSize);
  while (left_ > 0) Read(skipBuffer_.data(), skipBuffer_.size());
  // Cleared before the check, so that after a CRC error another Finish does not read four more
  // bytes as a CRC.
  open_ = false;
  CheckChunkCrc(bytes_, chunk_, ~crc_);
}

void PngChunkReader::Restart(int64_t chunkStart) {
  // The open chunk is dropped without its CRC check; otherwise Next would call Finish and skip its
  // remaining bytes from the new position.
  open_ = false;
  left_ = 0;
  bytes_.SetPosition(chunkStart);
}

}  // namespace talvik
