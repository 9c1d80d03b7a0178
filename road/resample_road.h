// The road of thumbnails: a source streamed row by row where its format
// allows (and shrunk while decoding where that keeps enough pixels for the
// filter), resampled with the request's filter to the geometry's size or the
// size texts, and its rows handed to the result's encoder as they are made
// (turned upright by the EXIF orientation, at the depth the window's road
// would give them; road/result_encoding.h). The result is encoded in memory.
#pragma once

#include "road/encoded_result.h"
#include "road/resize_request.h"

namespace talvik {

void ResampleToMemory(const ResizeRequest& request, EncodedResult& result);

}  // namespace talvik
