// What one file's road allocates at its peak, told before the work from the
// request and the source file's header, so that a run can share memory
// among its jobs. Part of the file's plan (road/file_plan.h).
#pragma once

#include <cstdint>

#include "road/resize_request.h"
#include "road/source_file.h"

namespace talvik {

struct FilePlan;

// The bytes the request's road holds at once, at most and roughly: the
// source (its file and raster where it is decoded whole, a few rows and the
// decoder's state where it streams, the JPEG library's coefficients for a
// progressive file), the resampler's working memory, and the result as it
// is held, drawn, and encoded, for the plan's result and decode scale. A
// plan without a result size (sides that hold no number) counts the file's
// bytes only: its road fails after the load.
uint64_t EstimateRoadBytes(const ResizeRequest& request, SourceFile& source, const FilePlan& plan);

}  // namespace talvik
