#pragma once

#include <vector>

#include "codecs/format_description.h"

namespace talvik {

// The HEIF (HEVC-coded) and AVIF (AV1-coded) formats (see
// codecs/format_description.h), each with what this build's library can do,
// as the library itself says: HEIF is read when it decodes HEVC; AVIF is
// read when it decodes AV1 and written when it encodes AV1. A format the
// library can neither read nor write is left out.
std::vector<const FormatDescription*> HeifFamilyDescriptions();

}  // namespace talvik
