// The largest results each output format can hold, checked before any work
// is done for a file.
#pragma once

#include <cstdint>

#include "road/file_type.h"

namespace talvik {

// Raises "Too large for BMP (W x H)", "Too large for JPEG (W x H)" or "Too
// large for PNG (W x H)" when a result of width x height is past what the
// format can hold: a side longer than 65,500 pixels in JPEG (what the JPEG
// library writes) or than 2^31 - 1 in PNG and BMP, or a BMP file whose size
// (at 32 bits, the most the writer uses) does not fit the 32-bit size field.
void CheckOutputSize(FileType type, uint64_t width, uint64_t height);

}  // namespace talvik
