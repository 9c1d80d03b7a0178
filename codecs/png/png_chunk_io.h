// The frame of a chunk: reading its length, type code and CRC (the data
// between them goes through PngChunkReader), and writing a whole chunk.
#pragma once

#include "codecs/png/png_constants.h"
#include "imaging/stream.h"

namespace talvik {

// Reads the length and type code of the next chunk into chunk (Length, Code
// and Kind). Raises PNGImageException when the stream ends inside them, and
// when the length is invalid or larger than what the stream still holds.
void ReadChunkHead(Stream& stream, PngChunk& chunk);

// Raises "Chunk length exceeds stream length": the stream ended inside a
// chunk's data.
[[noreturn]] void RaiseChunkPastStreamEnd();

// Reads the CRC that ends a chunk into chunk.Crc and raises "CRC check
// failed" unless it equals computed, the CRC of the chunk as read.
void CheckChunkCrc(Stream& stream, PngChunk& chunk, uint32_t computed);

// Writes the PNG signature; the IHDR chunk of the header.
void EmitSignature(Stream& stream);
void EmitHeaderChunk(Stream& stream, const PngHeader& header);

// Writes the chunk's first Length data bytes framed by its length, type code
// and CRC. Raises PNGImageException for a chunk without a type code.
void EmitChunk(Stream& stream, const PngChunk& chunk);
// The same for data held elsewhere.
void EmitChunk(Stream& stream, PngChunkKind kind, const uint8_t* data, uint32_t length);

}  // namespace talvik
