/*
 * Turns a path into a loaded graphic and keeps one graphic for the container. Loading picks the
 * graphic by extension, reads the whole file into memory, decodes it, and hands the finished
 * graphic to SetGraphic, which applies the stored transparency flag.
 */
#include "platform/picture.h"

#include "codecs/format_registry.h"
#include "imaging/exception.h"
#include "imaging/file_stream.h"
#include "platform/file_names.h"
#include "platform/file_search.h"
#include "platform/picture_classes.h"

namespace talvik {

std::string ExtensionOfPath(const std::string& path) {
  const std::string name = FileNameOfPath(path);
  // Searching the bare name keeps a dot in a folder from counting; "photo.tar.gz" gives "gz".
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::unique_ptr<Graphic> CreateGraphicForExtension(const std::string& extension) {
  const FormatDescription* format = FormatForExtension(extension);
  std::unique_ptr<Graphic> graphic = format != nullptr ? CreatePictureOfFormat(*format) : nullptr;
  if (graphic == nullptr) throw Exception("Unknown picture extension");
  return graphic;
}

MemoryStream FileContents(const std::string& path) {
  FileStream file(PathFromUtf8(path), FileMode::OpenRead);
  return ReadRest(file);
}

void Picture::LoadFromFile(const std::string& path) {
  std::unique_ptr<Graphic> graphic = CreateGraphicForExtension(ExtensionOfPath(path));
  MemoryStream bytes = FileContents(path);
  // Decoding comes before the swap, so an exception here leaves the old graphic in place.
  graphic->LoadFromStream(bytes);
  SetGraphic(std::move(graphic));
}

void Picture::SetGraphic(std::unique_ptr<Graphic> graphic) {
  graphic_ = std::move(graphic);
  if (graphic_ && transparent_) graphic_->Transparent = true;
}

Bitmap& Picture::GetBitmap() {
  if (Bitmap* bitmap = graphic_ ? graphic_->AsBitmap() : nullptr) return *bitmap;
  auto bitmap = std::make_unique<Bitmap>();
  // The old graphic must still be alive here, as SetGraphic below destroys it.
  if (graphic_) bitmap->TakeOver(*graphic_);
  Bitmap& view = *bitmap;
  SetGraphic(std::move(bitmap));
  return view;
}

void Picture::SetTransparent(bool transparent) {
  transparent_ = transparent;
  if (graphic_) graphic_->Transparent = transparent;
}

}  // namespace talvik
