#pragma once

#include "codecs/format_description.h"
#include "codecs/picture_codec.h"

namespace talvik {

// The PNG format of this build (see codecs/format_description.h).
const FormatDescription& PngDescription();
// The whole-file codec of the window's PNG pictures: the file's layout and
// precision kept.
const PictureCodec& PngPictureCodec();

}  // namespace talvik
