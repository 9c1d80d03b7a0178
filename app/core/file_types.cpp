/*
 * Maps a file type index to its search mask, its extension and a new empty picture object. All
 * three pass the index through CheckedType, so one outside 0 to 2 raises an exception instead of
 * reading past the table.
 */
#include "app/core/file_types.h"

#include "imaging/exception.h"
#include "platform/bitmap.h"
#include "platform/jpeg_graphic.h"
#include "platform/png_graphic.h"

namespace talvik {

namespace {

// Indexed by FileTypeIndex, so the order must follow that enum.
const char* const kExtensions[] = {"bmp", "jpg", "png"};

int CheckedType(int type) {
  if (type < kFileTypeBmp || type > kFileTypePng) throw Exception("Unknown file type");
  return type;
}

}  // namespace

std::string SearchMaskForType(int type) { return std::string("*.") + kExtensions[CheckedType(type)]; }

std::string ExtensionForType(int type) { return kExtensions[CheckedType(type)]; }

std::unique_ptr<Graphic> CreateGraphicForType(int type) {
  switch (CheckedType(type)) {
    case kFileTypeBmp: return std::make_unique<Bitmap>();
    case kFileTypeJpeg: return std::make_unique<JpegGraphic>();
    // CheckedType lets only the three known types through, so this branch is PNG.
    default: return std::make_unique<PngGraphic>();
  }
}

}  // namespace talvik
