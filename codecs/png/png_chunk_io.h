// Reading and writing one chunk: length, type code, data and CRC.
#pragma once

#include "codecs/png/png_constants.h"
#include "imaging/stream.h"

namespace talvik {

// Reads the next chunk's length and type code. Raises PNGImageException when
// the stream ends before or inside them.
void ReadChunkHead(Stream& stream, PngChunk& chunk);

// Reads the data of the chunk whose head was just read, keeping its first
// `keep` bytes in chunk.Data (KeptLength says how many), and checks the CRC
// over all of it; the rest passes through a small fixed buffer, so a long
// chunk costs no memory. Raises PNGImageException when the length is invalid
// or larger than what the stream still holds, when the stream ends before
// the chunk does, and when the CRC differs.
void ReadChunkData(Stream& stream, PngChunk& chunk, size_t keep);

// Writes the chunk's first Length data bytes framed by its length, type code
// and CRC. Raises PNGImageException for a chunk without a type code.
void EmitChunk(Stream& stream, const PngChunk& chunk);
// The same for data held elsewhere.
void EmitChunk(Stream& stream, PngChunkKind kind, const uint8_t* data, uint32_t length);

}  // namespace talvik
