// The largest results each output format can hold, checked before any work
// is done for a file.
#pragma once

#include <cstdint>

#include "codecs/format_description.h"

namespace talvik {

// Raises "Too large for <format> (W x H)" (the format's name: "Too large
// for JPEG (800 x 80000)") when a result of width x height is past what
// the format can hold: its longest sides, and for a format whose header
// records the file's size, the most pixels that size can count.
void CheckOutputSize(const FormatDescription& format, uint64_t width, uint64_t height);

}  // namespace talvik
