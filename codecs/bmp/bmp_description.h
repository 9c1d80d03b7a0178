#pragma once

#include "codecs/format_description.h"

namespace talvik {

// The BMP format of this build (see codecs/format_description.h).
const FormatDescription& BmpDescription();

}  // namespace talvik
