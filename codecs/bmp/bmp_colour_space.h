// How a BMP file with a version 4 or 5 info header describes its colours:
// sRGB or the system's colour space, calibrated endpoints and gammas, an
// embedded profile, or a linked one. A linked profile is the path of a
// file named inside the picture: it is never opened.
#pragma once

#include "imaging/image_source.h"
#include "imaging/stream.h"

namespace talvik {

// From the stream's position (the file header), which is put back. Files
// with shorter headers, or that end inside the header, describe nothing.
void ReadBmpColour(Stream& stream, SourceInfo& info);

}  // namespace talvik
