#pragma once

#include "codecs/format_description.h"

namespace talvik {

// The TIFF format of this build (see codecs/format_description.h).
const FormatDescription& TiffDescription();

}  // namespace talvik
