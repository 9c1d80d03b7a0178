// The road of thumbnails: a source streamed row by row where its format
// allows (and shrunk while decoding where that keeps enough pixels for the
// filter), resampled with the request's filter to the geometry's size or the
// size texts, turned upright by its EXIF orientation, then drawn and encoded
// as on the window's road.
#pragma once

#include "road/encoded_result.h"
#include "road/resize_request.h"

namespace talvik {

void ResampleToMemory(const ResizeRequest& request, EncodedResult& result);

}  // namespace talvik
