// The three file types the window lists and writes, by the index of the
// type radio group: 0 BMP, 1 JPEG, 2 PNG.
#pragma once

#include <memory>
#include <string>

#include "platform/graphic.h"

namespace talvik {

enum FileTypeIndex { kFileTypeBmp = 0, kFileTypeJpeg = 1, kFileTypePng = 2 };

// The search mask of a type: "*.bmp", "*.jpg", "*.png".
std::string SearchMaskForType(int type);
// The extension a result of the type is written with: "bmp", "jpg", "png".
std::string ExtensionForType(int type);
// An empty picture of the type's class.
std::unique_ptr<Graphic> CreateGraphicForType(int type);

}  // namespace talvik
