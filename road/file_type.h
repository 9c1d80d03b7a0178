// The three file types the window lists and writes, each a format of the
// codecs' registry. Their order is the order of the window's type radio
// group: BMP, JPEG, PNG.
#pragma once

#include <memory>
#include <string>

#include "codecs/format_description.h"
#include "platform/graphic.h"

namespace talvik {

enum class FileType { Bmp = 0, Jpeg = 1, Png = 2 };

// The type at an index of the type radio group; raises "Unknown file type"
// for an index outside it.
FileType FileTypeAtIndex(int index);

// The search mask of a type: "*.bmp", "*.jpg", "*.png".
std::string SearchMaskForType(FileType type);
// The extension a result of the type is written with: "bmp", "jpg", "png".
std::string ExtensionForType(FileType type);
// The type's format ("Unknown picture extension" for JPEG in a build
// without the JPEG codec).
const FormatDescription& FormatOfType(FileType type);
// An empty picture of the type's class (raising as FormatOfType does).
std::unique_ptr<Graphic> CreateGraphicForType(FileType type);

}  // namespace talvik
