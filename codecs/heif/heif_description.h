#pragma once

#include <vector>

#include "codecs/format_description.h"

namespace talvik {

// A format over a library that is loaded and asked what it can do only when
// a caller needs to know: its name, extensions and check of the first bytes
// (`shape`) need no library; `offered` loads and asks it, once, and gives
// the whole description, or null when the library offers the format not at
// all.
struct LateFormat {
  const FormatDescription* shape;
  const FormatDescription* (*offered)();
};

// The HEIF (HEVC-coded) and AVIF (AV1-coded) formats (see
// codecs/format_description.h), each with what this build's library can do,
// as the library itself says: HEIF is read when it decodes HEVC; AVIF is
// read when it decodes AV1 and written when it encodes AV1. A format the
// library can neither read nor write is not offered.
std::vector<LateFormat> HeifFamilyFormats();

}  // namespace talvik
