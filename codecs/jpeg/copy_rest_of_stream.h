#pragma once

#include "imaging/stream.h"

namespace talvik {

// Appends the bytes of source from its position to its end to target. Streams
// that know their size (memory and file streams) are copied in one go; any
// other is read into a buffer of startSize bytes (1024 when startSize is 0 or
// less) that doubles while reads fill it.
void CopyRestOfStream(Stream& source, Stream& target, int startSize);

}  // namespace talvik
