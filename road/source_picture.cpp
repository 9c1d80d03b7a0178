/*
 * Loads a whole source picture, either through the format's own picture class or row by row into a
 * bitmap.
 */
#include "road/source_picture.h"

#include <memory>

#include "platform/picture_classes.h"
#include "road/rows_to_bitmap.h"
#include "road/source_format.h"

namespace talvik {

const FormatDescription& LoadSourcePicture(const ResizeRequest& request, Picture& picture) {
  // Asked before the file is read, so an unknown extension is reported even when the file cannot
  // be opened.
  const FormatDescription* named = FormatFromName(request);
  MemoryStream bytes = FileContents(request.sourcePath);
  const FormatDescription& format = SourceFormat(named, bytes);
  std::unique_ptr<Graphic> graphic = CreatePictureOfFormat(format);
  if (graphic != nullptr) {
    graphic->LoadFromStream(bytes);
  } else {
    auto bitmap = std::make_unique<Bitmap>();
    RowsIntoBitmap(*format.openSource(bytes), *bitmap);
    graphic = std::move(bitmap);
  }
  picture.SetGraphic(std::move(graphic));
  return format;
}

}  // namespace talvik
