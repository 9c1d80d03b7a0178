/*
 * Maps a format's name to a factory for its picture class by a linear search of a constant table.
 */
#include "platform/picture_classes.h"

#include <string_view>

#include "platform/bitmap.h"
#include "platform/jpeg_graphic.h"
#include "platform/png_graphic.h"

namespace talvik {

namespace {

struct PictureClass {
  std::string_view formatName;
  std::unique_ptr<Graphic> (*create)();
};

template <typename Class>
std::unique_ptr<Graphic> Create() {
  return std::make_unique<Class>();
}

// Names are compared exactly, letter case included, with the description's name; one that matches
// no row ends in null.
constexpr PictureClass kPictureClasses[] = {
    {"BMP", Create<Bitmap>},
    {"JPEG", Create<JpegGraphic>},
    {"PNG", Create<PngGraphic>},
};

}  // namespace

std::unique_ptr<Graphic> CreatePictureOfFormat(const FormatDescription& format) {
  for (const PictureClass& pictureClass : kPictureClasses)
    if (pictureClass.formatName == format.name) return pictureClass.create();
  return nullptr;
}

}  // namespace talvik
