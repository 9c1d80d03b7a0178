// The picture container: picks the picture class by a file's extension
// (the extension names a format in the codecs' registry, the format the
// window's class), loads whole files, and offers any picture as a bitmap.
#pragma once

#include <memory>
#include <string>

#include "imaging/memory_stream.h"
#include "platform/bitmap.h"
#include "platform/graphic.h"

namespace talvik {

class Picture {
public:
  Picture() = default;

  // Loads the file into a new picture of the class its extension names
  // ("Unknown picture extension" otherwise; "Unable to open file "<path>""
  // when it cannot be opened). The old picture is replaced only on success.
  void LoadFromFile(const std::string& path);

  Graphic* GetGraphic() { return graphic_.get(); }
  void SetGraphic(std::unique_ptr<Graphic> graphic);
  void Clear() { graphic_.reset(); }
  bool Empty() const { return graphic_ == nullptr; }
  int Width() const { return graphic_ ? graphic_->Width() : 0; }
  int Height() const { return graphic_ ? graphic_->Height() : 0; }

  // The picture as a bitmap: a PNG or JPEG picture becomes a Bitmap that keeps
  // its raster and transparency; an empty picture becomes an empty Bitmap.
  Bitmap& GetBitmap();

  // Marks every picture this container holds, now and later, transparent.
  void SetTransparent(bool transparent);

private:
  std::unique_ptr<Graphic> graphic_;
  bool transparent_ = false;
};

// The picture class for a file extension (without the dot, any letter case):
// the window's class of the format that lists the extension. Raises
// "Unknown picture extension" when no format of this build lists it or the
// window has no class for the format.
std::unique_ptr<Graphic> CreateGraphicForExtension(const std::string& extension);

// The whole file's bytes, read in one piece; raises "Unable to open file
// "<path>"" when it cannot be opened.
MemoryStream FileContents(const std::string& path);

// The text after the last "." of the path's file name ("" when there is none).
std::string ExtensionOfPath(const std::string& path);

}  // namespace talvik
