// The file types the window lists and writes: the formats the window opens
// (those the codecs' registry gives a picture codec), in the registry's
// order, which is the order of the window's type radio group: BMP, JPEG,
// PNG.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "codecs/format_description.h"
#include "platform/graphic.h"

namespace talvik {

// The window's types.
const std::vector<const FormatDescription*>& WindowTypes();

// The type at an index of the type radio group; raises "Unknown file type"
// for an index outside it.
const FormatDescription& WindowTypeAt(int index);

// The caption of a type's radio button: ".BMP", ".JPG", ".PNG".
std::string TypeCaption(const FormatDescription& type);
// The search mask of a type: "*.bmp", "*.jpg", "*.png".
std::string SearchMaskForType(const FormatDescription& type);

}  // namespace talvik
