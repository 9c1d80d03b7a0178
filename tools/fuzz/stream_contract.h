// What reading any bytes row by row through a streaming decoder may end in:
// all the rows, or a refusal by the format's reader (the same exceptions as
// a load, see load_contract.h). Anything else is a fault.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codecs/format_description.h"
#include "tools/fuzz/load_contract.h"

namespace talvik {

// Reads every row of the bytes through the source the format opens
// (streamed where the format and the file allow it, decoded whole
// otherwise), shrunk while decoding to 1 / scale where the format can.
LoadOutcome StreamRows(const FormatDescription& format, const uint8_t* data, size_t size, unsigned scale);

// For fuzz targets: aborts with the message when streaming ended in a fault.
void StreamOrAbort(const FormatDescription& format, const uint8_t* data, size_t size, unsigned scale);

// For fuzz targets of formats that read animations: every frame of the
// bytes, or a refusal; aborts on a fault.
void FramesOrAbort(const FormatDescription& format, const uint8_t* data, size_t size);

}  // namespace talvik
