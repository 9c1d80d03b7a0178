// What one file's road allocates at its peak, told before the work from the
// size texts and the source file's header, so that a run can share memory
// among its jobs.
#pragma once

#include <cstdint>

#include "road/resize_request.h"

namespace talvik {

// The bytes the request's road holds at once, at most and roughly: the
// source (its file and raster where it is decoded whole, a few rows and the
// decoder's state where it streams, the JPEG library's coefficients for a
// progressive file), the resampler's working memory, and the result as it
// is held, drawn, and encoded. A file whose header cannot be read counts
// its bytes only: its road fails early.
uint64_t EstimateRoadBytes(const ResizeRequest& request);

}  // namespace talvik
