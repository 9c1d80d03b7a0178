#pragma once

#include "codecs/format_description.h"

namespace talvik {

// The PNG format of this build (see codecs/format_description.h).
const FormatDescription& PngDescription();

}  // namespace talvik
