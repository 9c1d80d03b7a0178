#pragma once

#include "codecs/format_description.h"
#include "codecs/picture_codec.h"

namespace talvik {

// The JPEG format of this build (see codecs/format_description.h).
const FormatDescription& JpegDescription();
// The whole-file codec of the window's JPEG pictures: decoded accurately
// into the screen's 32-bit layout.
const PictureCodec& JpegPictureCodec();

}  // namespace talvik
