#pragma once

#include "codecs/format_description.h"

namespace talvik {

// The GIF format of this build (see codecs/format_description.h).
const FormatDescription& GifDescription();

}  // namespace talvik
