// What reading any bytes row by row through a streaming decoder may end in:
// all the rows, or a refusal by the format's reader (the same exceptions as
// a load, see load_contract.h). Anything else is a fault.
#pragma once

#include <cstddef>
#include <cstdint>

#include "road/file_type.h"
#include "tools/fuzz/load_contract.h"

namespace talvik {

// Reads every row of the bytes through the type's streaming decoder (PNG or
// JPEG; a JPEG at 1 / jpegScale). An interlaced PNG file ends after its
// header, where the decoder says it cannot stream.
LoadOutcome StreamRows(FileType type, const uint8_t* data, size_t size, unsigned jpegScale);

// For fuzz targets: aborts with the message when streaming ended in a fault.
void StreamOrAbort(FileType type, const uint8_t* data, size_t size, unsigned jpegScale);

}  // namespace talvik
