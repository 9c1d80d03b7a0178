// How a BMP file with a version 4 or 5 info header describes its colours:
// sRGB or the system's colour space, calibrated endpoints and gammas, an
// embedded profile, or a linked one. A linked profile is the path of a
// file named inside the picture: it is never opened.
#pragma once

#include <cstdint>
#include <span>

#include "imaging/image_source.h"
#include "imaging/stream.h"

namespace talvik {

// From the info header's bytes as the header reader kept them
// (DibHeaderReader::InfoHeaderBytes), which start at infoStart in the
// stream; an embedded profile is read from the stream, whose position is
// put back. Files with shorter headers, or that end inside the header,
// describe nothing.
void DescribeBmpColour(std::span<const uint8_t> infoHeader, int64_t infoStart, Stream& stream, SourceInfo& info);

}  // namespace talvik
