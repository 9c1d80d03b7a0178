#pragma once

#include "codecs/format_description.h"

namespace talvik {

// The JPEG format of this build (see codecs/format_description.h).
const FormatDescription& JpegDescription();

}  // namespace talvik
