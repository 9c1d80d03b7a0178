// The format check of every JPEG decode: the start-of-image marker.
#pragma once

#include "imaging/stream.h"

namespace talvik {

// True when the next two bytes are 0xFF 0xD8; the position is put back.
bool AtJpegStartOfImage(Stream& stream);

}  // namespace talvik
