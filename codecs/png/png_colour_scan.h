// How a PNG file describes its colours, read before its image is: a walk
// over the chunks up to the first image data that keeps iCCP (which wins),
// sRGB, and gAMA with cHRM. A walk that meets a broken chunk stops there
// with what it has; the decoder then says what is wrong with the file.
#pragma once

#include "imaging/image_source.h"
#include "imaging/stream.h"

namespace talvik {

// From the stream's position (the signature), which is put back.
void ReadPngColour(Stream& stream, SourceInfo& info);

}  // namespace talvik
