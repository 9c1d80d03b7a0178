// Writing PNG chunks: the signature and the header chunk, a whole chunk
// framed by its length, type code and CRC, and one chunk written into a
// stream while its data is still being made.
#pragma once

#include <cstdint>

#include "codecs/png/png_constants.h"
#include "imaging/stream.h"

namespace talvik {

// Writes the PNG signature; the IHDR chunk of the header.
void EmitSignature(Stream& stream);
void EmitHeaderChunk(Stream& stream, const PngHeader& header);

// Writes the chunk's first Length data bytes framed by its length, type code
// and CRC. Raises PNGImageException for a chunk without a type code.
void EmitChunk(Stream& stream, const PngChunk& chunk);
// The same for data held elsewhere.
void EmitChunk(Stream& stream, PngChunkKind kind, const uint8_t* data, uint32_t length);

// One chunk written into a stream while its data is still being made: the
// chunk's length and type code first, with the length left open, then the
// data as it comes, counted and checksummed; End writes the CRC and fills
// in the length. The image data goes this way straight from the deflater
// into the file, with no copy of the compressed rows beside it.
class PngChunkStream : public Stream {
public:
  // Writes the chunk's head at the stream's position, which must allow
  // seeking back to it.
  PngChunkStream(Stream& stream, PngChunkKind kind);

  // Appends to the chunk's data.
  size_t Write(const void* buffer, size_t count) override;
  // Raises PNGImageException when the data outgrew a chunk's length field.
  void End();

  // A chunk being written cannot be read, moved in or cut: these raise
  // std::logic_error. Seek answers the data's length for (0, Current).
  size_t Read(void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  void SetSize(int64_t size) override;

private:
  Stream& stream_;
  int64_t headPosition_;
  uint64_t length_ = 0;
  uint32_t crc_;
};

}  // namespace talvik
