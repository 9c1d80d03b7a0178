#pragma once

#include "codecs/format_description.h"

namespace talvik {

// The WebP format of this build (see codecs/format_description.h).
const FormatDescription& WebpDescription();

}  // namespace talvik
