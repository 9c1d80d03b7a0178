// The window's picture classes by format: the platform's own table beside
// the codecs' registry. The window lists and opens the formats it has a
// class for (BMP, JPEG, PNG) by their extensions; a format without a class
// is read and written only through its description's rows.
#pragma once

#include <memory>

#include "codecs/format_description.h"
#include "platform/graphic.h"

namespace talvik {

// An empty picture of the window's class for the format; null when the
// window has no class for it.
std::unique_ptr<Graphic> CreatePictureOfFormat(const FormatDescription& format);

}  // namespace talvik
