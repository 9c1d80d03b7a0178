// Decoders of one line of BMP RLE8 and RLE4 codes. Whatever the codes say,
// only the line's own bytes are written: runs and literals that pass its end
// are clipped (their bytes are still consumed). Bytes the codes do not reach
// keep their previous values, unless the codes end with the data: from where
// the data ends, the line (and every line after it) is zero.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codecs/bmp/stream_byte_reader.h"

namespace talvik {

// Both raise "RLE code #2 is not supported" for a delta code. End of bitmap
// ends the line just as end of line does.
void DecodeRle8Line(StreamByteReader& source, uint8_t* line, size_t lineSize);
void DecodeRle4Line(StreamByteReader& source, uint8_t* line, size_t lineSize);

}  // namespace talvik
