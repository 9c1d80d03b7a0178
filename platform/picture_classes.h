// The window's picture classes, by format: a format the registry gives a
// picture codec (codecs/format_registry.h) has pictures, bitmaps for BMP
// and pictures of the generic class for the others; a format without one is
// read and written only through its description's rows.
#pragma once

#include <memory>

#include "codecs/format_description.h"
#include "platform/graphic.h"

namespace talvik {

// An empty picture of the window's class for the format; null when the
// window has no class for it.
std::unique_ptr<Graphic> CreatePictureOfFormat(const FormatDescription& format);

}  // namespace talvik
