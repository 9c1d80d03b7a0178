#include "platform/picture.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "imaging/exception.h"
#include "imaging/file_stream.h"
#include "platform/file_names.h"
#include "platform/file_search.h"
#include "platform/jpeg_graphic.h"
#include "platform/png_graphic.h"

namespace talvik {

namespace {

struct GraphicClass {
  std::string_view extensions;  // ";"-separated, lower case
  std::function<std::unique_ptr<Graphic>()> create;
};

// In registration order; later entries win.
const std::vector<GraphicClass>& RegisteredClasses() {
  static const std::vector<GraphicClass> classes = {
      {"bmp", [] { return std::make_unique<Bitmap>(); }},
      {"png", [] { return std::make_unique<PngGraphic>(); }},
#if TALVIK_WITH_JPEG
      {"jpeg;jpg;jpe;jfif", [] { return std::make_unique<JpegGraphic>(); }},
#endif
  };
  return classes;
}

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool ListContains(std::string_view list, const std::string& extension) {
  size_t start = 0;
  while (start <= list.size()) {
    const size_t end = std::min(list.find(';', start), list.size());
    if (list.substr(start, end - start) == extension) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::string ExtensionOfPath(const std::string& path) {
  const std::string name = FileNameOfPath(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::unique_ptr<Graphic> CreateGraphicForExtension(const std::string& extension) {
  const std::string wanted = LowerAscii(extension);
  const auto& classes = RegisteredClasses();
  for (auto it = classes.rbegin(); it != classes.rend(); ++it)
    if (!wanted.empty() && ListContains(it->extensions, wanted)) return it->create();
  throw Exception("Unknown picture extension");
}

void Picture::LoadFromFile(const std::string& path) {
  std::unique_ptr<Graphic> graphic = CreateGraphicForExtension(ExtensionOfPath(path));
  MemoryStream bytes;
  {
    // Read in one piece into a buffer of the file's size: no growing, no
    // second copy through a transfer block.
    FileStream file(PathFromUtf8(path), FileMode::OpenRead);
    const int64_t size = file.Size();
    bytes.SetSize(size);
    file.ReadBuffer(bytes.Memory(), static_cast<size_t>(size));
  }
  graphic->LoadFromStream(bytes);
  SetGraphic(std::move(graphic));
}

void Picture::SetGraphic(std::unique_ptr<Graphic> graphic) {
  graphic_ = std::move(graphic);
  if (graphic_ && transparent_) graphic_->Transparent = true;
}

Bitmap& Picture::GetBitmap() {
  if (auto* bitmap = dynamic_cast<Bitmap*>(graphic_.get())) return *bitmap;
  auto bitmap = std::make_unique<Bitmap>();
  if (graphic_) bitmap->TakeOver(*graphic_);
  SetGraphic(std::move(bitmap));
  return static_cast<Bitmap&>(*graphic_);
}

void Picture::SetTransparent(bool transparent) {
  transparent_ = transparent;
  if (graphic_) graphic_->Transparent = transparent;
}

}  // namespace talvik
