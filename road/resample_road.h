// The road of thumbnails: a source streamed row by row where its format
// allows (and shrunk while decoding where that keeps enough pixels for the
// filter), resampled with the request's filter to the geometry's size or the
// size texts, and its rows handed to the result's encoder as they are made
// (turned upright by the EXIF orientation, at the depth the window's road
// would give them; road/result_encoding.h). The result is encoded in memory.
#pragma once

#include <cstdint>

#include "imaging/image_source.h"
#include "road/encoded_result.h"
#include "road/resize_request.h"

namespace talvik {

// Lets the source shrink while decoding as far as each side keeps one and a
// half times the pixels of the result, whose sides as stored (before it is
// turned upright) are storedWidth x storedHeight: the filter, not the
// decoder's averaging, then decides what the result shows.
void ShrinkSourceForResult(ImageSource& rows, uint32_t storedWidth, uint32_t storedHeight);

void ResampleToMemory(const ResizeRequest& request, EncodedResult& result);

}  // namespace talvik
