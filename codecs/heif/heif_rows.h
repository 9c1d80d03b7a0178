// Rows of a decoded image as the sources hand them out: interleaved samples
// of 8 bits as they are, 10 and 12 bits (stored little-endian by the
// library) widened to 16 bits, and alpha made straight where the file stores
// colours multiplied by it.
#pragma once

#include <cstdint>

#include "imaging/row_source.h"

namespace talvik {

// Copies one row of `layout` from the decoded plane's row; `bits` is the
// decoded samples' depth (8, or up to 16 for 2-byte samples).
void CopyHeifRow(const uint8_t* decoded, int bits, const RowLayout& layout, uint8_t* row);

// Divides the colours of a row of 4 channels by their alpha.
void UnpremultiplyRow(const RowLayout& layout, uint8_t* row);

}  // namespace talvik
