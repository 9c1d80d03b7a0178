#pragma once

#include "codecs/format_description.h"
#include "platform/bitmap.h"
#include "road/encoded_result.h"
#include "road/resize_request.h"

namespace talvik {

// The last steps of the window's road: a picture of the format's window
// class at width x height and the requested depth ("Auto": the source's
// own, 32 bits when it has an alpha channel), the source stretch-drawn onto
// it, encoded into the result under the request's base name. A format the
// window has no class for is drawn onto a bitmap of that depth, whose rows
// then go to the format's encoder (road/result_encoding.h).
void DrawAndEncode(const ResizeRequest& request, const FormatDescription& format, Bitmap& source, int width,
                   int height, EncodedResult& result);

}  // namespace talvik
