#include "tests/support/image_files.h"

#include "codecs/format_registry.h"
#include "imaging/exception.h"
#include "platform/file_names.h"
#include "platform/picture.h"
#include "platform/picture_classes.h"

namespace talvik::testing {

namespace {

constexpr const char* kTypeNames[] = {"BMP", "JPEG", "PNG"};
constexpr const char* kTypeExtensions[] = {"bmp", "jpg", "png"};

}  // namespace

const FormatDescription& FormatOfType(FileType type) {
  const FormatDescription* format = FormatNamed(kTypeNames[static_cast<int>(type)]);
  if (format == nullptr) throw Exception("Unknown picture extension");
  return *format;
}

std::unique_ptr<Graphic> CreateGraphicForType(FileType type) { return CreatePictureOfFormat(FormatOfType(type)); }

std::string ExtensionForType(FileType type) { return kTypeExtensions[static_cast<int>(type)]; }

Rgba16 PatternColor(int x, int y) {
  // The factors are odd, so each channel runs through 256 values before it repeats. For x = 7 red
  // is 259 % 256 = 3, stored as 3 * 257 = 771.
  return MakeColor(static_cast<uint16_t>((x * 37 % 256) * 257), static_cast<uint16_t>((y * 53 % 256) * 257),
                   static_cast<uint16_t>(((x + y) * 11 % 256) * 257));
}

std::vector<FileType> BuiltFileTypes() {
  if (FormatNamed("JPEG") != nullptr) return {FileType::Bmp, FileType::Png, FileType::Jpeg};
  return {FileType::Bmp, FileType::Png};
}

void WriteImageFile(const std::filesystem::path& path, FileType type, int width, int height, PixelFormat format,
                    const PixelFunction& pixel) {
  auto graphic = CreateGraphicForType(type);
  graphic->SetSize(width, height);
  graphic->SetPixelFormat(format);
  RasterImage& raster = graphic->Raster();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) raster.SetColor(x, y, pixel(x, y));
  // Clears away an earlier file of that name; a missing one is no error.
  std::filesystem::remove(path);
  graphic->SaveToFile(Utf8FromPath(path));
}

ResizeRequest RequestFor(const std::filesystem::path& source, FileType type, DepthChoice depth, const std::string& width,
                         const std::string& height) {
  ResizeRequest request;
  request.sourcePath = Utf8FromPath(source);
  request.entry = "/" + Utf8FromPath(source.filename());
  request.outputFormat = &FormatOfType(type);
  request.width = SideChoice::FromText(width);
  request.height = SideChoice::FromText(height);
  request.depth = depth;
  return request;
}

}  // namespace talvik::testing
