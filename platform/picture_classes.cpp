#include "platform/picture_classes.h"

#include <functional>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/jpeg_graphic.h"
#include "platform/png_graphic.h"

namespace talvik {

namespace {

struct PictureClass {
  std::string_view formatName;
  std::function<std::unique_ptr<Graphic>()> create;
};

const PictureClass kPictureClasses[] = {
    {"BMP", [] { return std::make_unique<Bitmap>(); }},
    {"JPEG", [] { return std::make_unique<JpegGraphic>(); }},
    {"PNG", [] { return std::make_unique<PngGraphic>(); }},
};

}  // namespace

std::unique_ptr<Graphic> CreatePictureOfFormat(const FormatDescription& format) {
  for (const PictureClass& pictureClass : kPictureClasses)
    if (pictureClass.formatName == format.name) return pictureClass.create();
  return nullptr;
}

}  // namespace talvik
