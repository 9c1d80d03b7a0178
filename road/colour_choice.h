// What the thumbnail road does with a source's colours: thumbnails are
// converted into sRGB, or keep the source's embedded profile with
// --keep-profile where the result's format can carry it (colour sources
// only: grey ones are converted, as grey results may be written in colour); the
// window's road and --width/--height take the rows as stored.
#pragma once

#include "codecs/format_description.h"
#include "imaging/colour/colour_step.h"
#include "road/resize_request.h"

namespace talvik {

// For a source of rows with `sourceChannels` channels written in `format`.
ColourMode ColourModeOf(const ResizeRequest& request, const FormatDescription& format, uint32_t sourceChannels);

}  // namespace talvik
