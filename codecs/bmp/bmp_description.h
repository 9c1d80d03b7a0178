#pragma once

#include "codecs/format_description.h"
#include "codecs/picture_codec.h"

namespace talvik {

// The BMP format of this build (see codecs/format_description.h).
const FormatDescription& BmpDescription();
// The whole-file codec of the window's bitmaps: the file's layout, and the
// pixels of the key colour marked in the mask.
const PictureCodec& BmpPictureCodec();

}  // namespace talvik
