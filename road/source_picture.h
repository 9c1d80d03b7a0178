// The source of the window's road (and of talvik-batch's --width/--height):
// a whole picture of the window's class for its format, or, for a format
// the window has no class for, its rows stored in a bitmap.
#pragma once

#include <string>
#include <vector>

#include "codecs/format_description.h"
#include "platform/picture.h"
#include "road/resize_request.h"

namespace talvik {

// Loads the request's source into the picture and answers its format; the
// repairs its decoder made go into `warnings`, in the user's words. Raises
// what finding the format raises (road/source_format.h), "Unable to open
// file "<path>"", and the reader's own failures.
const FormatDescription& LoadSourcePicture(const ResizeRequest& request, Picture& picture,
                                           std::vector<std::string>& warnings);

}  // namespace talvik
