#include "road/source_picture.h"

#include <memory>

#include "imaging/size_limits.h"
#include "platform/picture_classes.h"
#include "road/rows_to_bitmap.h"
#include "road/source_format.h"

namespace talvik {

const FormatDescription& LoadSourcePicture(const ResizeRequest& request, Picture& picture,
                                           std::vector<std::string>& warnings) {
  const FormatDescription* named = FormatFromName(request);
  MemoryStream bytes = FileContents(request.sourcePath);
  const FormatDescription& format = SourceFormat(named, bytes);
  std::unique_ptr<Graphic> graphic = CreatePictureOfFormat(format);
  if (graphic != nullptr) {
    graphic->LoadFromStream(bytes);
    warnings = graphic->LoadWarnings();
  } else {
    auto bitmap = std::make_unique<Bitmap>();
    const std::unique_ptr<ImageSource> source = format.openSource(bytes);
    // The picture is held whole, twice with the bitmap it is drawn into:
    // only as large as the file's bytes can fill.
    CheckHeldPixels(source->StoredWidth(), source->StoredHeight(), static_cast<uint64_t>(bytes.Size()));
    RowsIntoBitmap(*source, *bitmap);
    warnings = source->Info().warnings;
    graphic = std::move(bitmap);
  }
  picture.SetGraphic(std::move(graphic));
  return format;
}

}  // namespace talvik
