// The colour profile of a JPEG file, read before the library reads the
// file: a walk over the markers from the start of image to the first scan
// (or the end of image) that keeps the ICC pieces of APP2 markers and
// skips every other marker unread. A walk that meets what is not a marker
// stops there; the library then says what is wrong with the file.
#pragma once

#include "imaging/image_source.h"
#include "imaging/stream.h"

namespace talvik {

// From the stream's position (the start-of-image marker), which is put
// back. Fills info.colour with the profile and adds a warning for pieces
// that do not make one.
void ReadJpegColour(Stream& stream, SourceInfo& info);

}  // namespace talvik
