#pragma once

#include "platform/bitmap.h"
#include "road/encoded_result.h"
#include "road/resize_request.h"

namespace talvik {

// The last steps of every road: a picture of the requested type at
// width x height and the requested depth ("Auto": the source's own, 32 bits
// when it has an alpha channel), the source stretch-drawn onto it, encoded
// into the result under the request's base name. PNG thumbnails (the
// resampling road) are written with adaptive row filters and run-length
// deflate.
void DrawAndEncode(const ResizeRequest& request, Bitmap& source, int width, int height, EncodedResult& result);

}  // namespace talvik
