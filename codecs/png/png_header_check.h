// The checks every PNG read makes before it decodes: the signature, the
// header taken from the first chunk, and the one gate for what the header
// may ask of memory.
#pragma once

#include <cstdint>

#include "codecs/png/png_constants.h"
#include "imaging/stream.h"

namespace talvik {

// Reads 8 bytes and answers whether they are the PNG signature.
bool ReadPngSignature(Stream& stream);

// The header from the first chunk's data, whatever its type code. Raises
// PNGImageException when the chunk is too short to hold one.
PngHeader HeaderOfFirstChunk(const uint8_t* data, uint32_t length);

// What the format check accepts: a size of at least 1 x 1, compression and
// filter method 0, no interlace or Adam7.
bool IsReadableHeader(const PngHeader& header);

// Raises PNGImageException for a colour type and bit depth outside the PNG
// standard, and "Image too large" when the inflated rows, a row of colours
// or the pixels stored from them cannot fit the raster limit. Nothing is
// allocated for a file before it passes.
void ValidatePngHeader(const PngHeader& header);

}  // namespace talvik
