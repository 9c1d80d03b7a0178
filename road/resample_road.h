// The road of thumbnails: a source streamed row by row where its format
// allows (and shrunk while decoding as the plan says), resampled with the
// request's filter to the plan's size, and its rows handed to the result's encoder as they are made
// (turned upright by the EXIF orientation, at the depth the window's road
// would give them; road/result_encoding.h). The result is encoded in memory.
#pragma once

#include <cstdint>

#include "imaging/image_source.h"
#include "road/encoded_result.h"
#include "road/file_plan.h"
#include "road/resize_request.h"
#include "road/source_file.h"

namespace talvik {

// The source opened for the resampling road, and its plan.
void ResampleToMemory(const ResizeRequest& request, SourceFile& source, const FilePlan& plan, EncodedResult& result);

}  // namespace talvik
