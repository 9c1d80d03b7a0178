// What loading any bytes through a picture may end in: an image, or a refusal
// by the format's reader (an ImageException, zlib's complaint about a PNG's
// data as an EDecompressionError, or libjpeg's "JPEG error"). Anything else
// that leaves a load is a fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/graphic.h"

namespace talvik {

enum class LoadResult { Loaded, Refused, Fault };

struct LoadOutcome {
  LoadResult result = LoadResult::Loaded;
  std::string message;  // the exception's message when the load did not succeed
};

// True for the exceptions a reader raises about a file it cannot decode.
bool IsReaderRefusal(const std::exception& failure);

// Loads the bytes into the graphic and, when that succeeds, reads every row
// back, so that a raster whose layout and buffer disagree shows up under the
// sanitizers.
LoadOutcome LoadBytes(Graphic& graphic, const uint8_t* data, size_t size);

// For fuzz targets: aborts with the message when the load ended in a fault.
void LoadOrAbort(Graphic& graphic, const uint8_t* data, size_t size);

}  // namespace talvik
