#pragma once

#include "codecs/format_description.h"

namespace talvik {

// The HEIF (HEVC-coded) and AVIF (AV1-coded) formats of this build (see
// codecs/format_description.h); both are read by the same source, and AVIF
// is written.
const FormatDescription& HeifDescription();
const FormatDescription& AvifDescription();

}  // namespace talvik
