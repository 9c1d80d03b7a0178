// Reads a PNG file chunk by chunk without holding a chunk's data: the
// signature and the header chunk first, then each chunk's length and type
// code, its data handed out in pieces as the caller asks for it, its CRC
// computed on the way and checked at the chunk's end. The file is read a
// block at a time (chunk heads and CRCs come from the block), so a walk over
// many small chunks costs what reading the file costs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "codecs/png/png_constants.h"
#include "imaging/buffered_read_stream.h"
#include "imaging/stream.h"

namespace talvik {

class PngChunkReader {
public:
  // The most data bytes Hold keeps: enough for everything a decoder uses
  // from a chunk (a header, 256 palette entries of 3 bytes, 256 alpha values
  // or a key colour). Pixels of 8 bits or fewer reach no palette entry past
  // 256, so longer PLTE and tRNS data is checked but not kept.
  static constexpr size_t kHeldBytes = 256 * 3;

  // Reads from the stream's position when first used, which must be the
  // start of the file or of a chunk. The stream is not to be used directly
  // meanwhile; when the reader is destroyed, it stands where the reader
  // stopped reading.
  explicit PngChunkReader(Stream& stream) : bytes_(stream) {}

  // Reads 8 bytes and answers whether they are the PNG signature.
  bool ReadSignature();
  // Reads the first chunk, checking its CRC, and answers the header its
  // data holds, whatever its type code. Raises PNGImageException when the
  // chunk is too short to hold one.
  PngHeader ReadHeaderChunk();

  // Ends the current chunk (Finish), then reads the next chunk's length and
  // type code. Raises PNGImageException when the stream ends inside them,
  // and when the length is invalid or larger than what the stream still
  // holds.
  void Next();
  // The current chunk's Length, Code and Kind (its Data is not used).
  const PngChunk& Current() const { return chunk_; }
  uint32_t DataLeft() const { return left_; }

  // Reads up to count bytes of the current chunk's data; fewer only when
  // the chunk has fewer left. Raises "Chunk length exceeds stream length"
  // when the stream ends first.
  size_t Read(uint8_t* buffer, size_t count);
  // Reads the current chunk's next data bytes, at most kHeldBytes, and keeps
  // them here until the next call; called first, they are the chunk's first
  // bytes.
  std::span<const uint8_t> Hold();
  // Skips the rest of the current chunk's data and checks its CRC ("CRC
  // check failed"); nothing when the chunk is already finished.
  void Finish();

  // Where in the stream the reader stands: after the current chunk's data
  // read so far, or after its CRC once finished.
  int64_t Position() { return bytes_.Position(); }
  // Goes back (or on) to a chunk's start in the stream; Next reads it.
  void Restart(int64_t chunkStart);
  // The stream's size, asked once.
  int64_t StreamSize() { return bytes_.Size(); }

private:
  BufferedReadStream bytes_;
  PngChunk chunk_;
  uint32_t left_ = 0;
  uint32_t crc_ = 0;  // the running CRC register, not yet inverted
  bool open_ = false;
  std::array<uint8_t, kHeldBytes> held_{};
  std::vector<uint8_t> skipBuffer_;
};

}  // namespace talvik
