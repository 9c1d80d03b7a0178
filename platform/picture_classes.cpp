/*
 * Turns a format description into an empty picture; BMP is recognised by the address of its
 * description, not by content.
 */
#include "platform/picture_classes.h"

#include "codecs/format_registry.h"
#include "platform/bitmap.h"

namespace talvik {

std::unique_ptr<Graphic> CreatePictureOfFormat(const FormatDescription& format) {
  if (PictureCodecOf(format) == nullptr) return nullptr;
  if (&format == &BitmapFormat()) return std::make_unique<Bitmap>();
  return std::make_unique<Graphic>(format);
}

}  // namespace talvik
