#pragma once

#include "codecs/format_description.h"

namespace talvik {

// The JPEG XL format of this build (see codecs/format_description.h).
const FormatDescription& JxlDescription();

}  // namespace talvik
