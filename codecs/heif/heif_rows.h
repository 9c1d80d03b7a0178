// Rows of a decoded image as the sources hand them out: the library's planes
// of red, green, blue and alpha interleaved, samples of 8 bits as they are,
// 10 and 12 bits (one 16-bit word each) widened to 16 bits, and alpha made
// straight where the file stores colours multiplied by it.
#pragma once

#include <cstdint>

#include "imaging/row_source.h"

namespace talvik {

// One row of each decoded plane, in the rows' channel order, and each
// plane's depth (8, or up to 16 for 2-byte samples).
struct HeifPlaneRows {
  const uint8_t* rows[kRgbaChannels] = {};
  int bits[kRgbaChannels] = {};
};

// Interleaves one row of `layout` from the planes' rows.
void CopyHeifRow(const HeifPlaneRows& planes, const RowLayout& layout, uint8_t* row);

// Divides the colours of a row of 4 channels by their alpha.
void UnpremultiplyRow(const RowLayout& layout, uint8_t* row);

}  // namespace talvik
