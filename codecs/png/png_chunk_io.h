// Reading and writing one chunk: length, type code, data and CRC.
#pragma once

#include "codecs/png/png_constants.h"
#include "imaging/stream.h"

namespace talvik {

// Reads the next chunk into chunk and checks its CRC. Raises
// PNGImageException when the stream ends before the chunk does, when the
// length is invalid or larger than what the stream still holds (checked before
// anything is allocated), and when the CRC differs.
void ReadNextChunk(Stream& stream, PngChunk& chunk);

// Writes the chunk's first Length data bytes framed by its length, type code
// and CRC. Raises PNGImageException for a chunk without a type code.
void EmitChunk(Stream& stream, const PngChunk& chunk);
// The same for data held elsewhere.
void EmitChunk(Stream& stream, PngChunkKind kind, const uint8_t* data, uint32_t length);

}  // namespace talvik
