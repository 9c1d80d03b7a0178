// Which format a source file is in: by its name's extension, as the window
// opens files, or by its first bytes whatever its name, as talvik-batch
// does. Either way the answer is a format of the codecs' registry.
#pragma once

#include <string>

#include "codecs/format_description.h"
#include "imaging/stream.h"
#include "road/resize_request.h"

namespace talvik {

// The format the extension of the request's source names, when the request
// finds formats by name: known before the file is opened, as the window
// knows it. Raises "Unknown picture extension" when no readable format of
// this build lists the extension. Null when the request finds formats by
// content.
const FormatDescription* FormatFromName(const ResizeRequest& request);

// `named` when there is one; otherwise the format the stream's first bytes
// show (read from its position, which is put back). Raises ImageException
// "Not a picture of a known format (BMP, JPEG, PNG)", listing the formats
// this build reads, when none does.
const FormatDescription& SourceFormat(const FormatDescription* named, Stream& stream);

}  // namespace talvik
