// Encoders of one line of palette indexes as BMP RLE8 or RLE4 codes: runs of
// up to 255 equal pixels, and literal runs (3 to 255 pixels, padded to 16
// bits) for stretches without repeats.
#pragma once

#include <cstdint>
#include <vector>

namespace talvik {

// Append the line's codes without a line end. RLE4 indexes must be below 16.
void AppendRle8Line(const uint8_t* indexes, uint32_t width, std::vector<uint8_t>& codes);
void AppendRle4Line(const uint8_t* indexes, uint32_t width, std::vector<uint8_t>& codes);

// End of line, or end of bitmap after the last line.
void AppendRleLineEnd(bool lastLine, std::vector<uint8_t>& codes);

}  // namespace talvik
