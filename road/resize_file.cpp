#include "road/resize_file.h"

#include <memory>

#include "road/integer_text.h"
#include "road/output_base_name.h"
#include "road/output_name.h"
#include "platform/jpeg_graphic.h"
#include "platform/new_file.h"
#include "platform/picture.h"

namespace talvik {

namespace {

int TargetSide(const std::string& text, int sourceSide) {
  const int value = StrToInt(text);
  return value > 0 ? value : sourceSide;
}

PixelFormat TargetPixelFormat(DepthChoice depth, Picture& source) {
  switch (depth) {
    case DepthChoice::Depth24: return pf24bit;
    case DepthChoice::Depth32: return pf32bit;
    case DepthChoice::Auto: break;
  }
  return PixelFormatKeepingAlpha(source.GetBitmap().Description());
}

}  // namespace

void ResizeToMemory(const ResizeRequest& request, EncodedResult& result) {
  std::unique_ptr<Graphic> target = CreateGraphicForType(request.outputType);
  target->Transparent = true;
#if TALVIK_WITH_JPEG
  if (auto* jpeg = dynamic_cast<JpegGraphic*>(target.get())) jpeg->Quality = request.jpegQuality;
#endif

  Picture source;
  source.SetTransparent(true);
  source.LoadFromFile(request.sourcePath);

  const int width = TargetSide(request.widthText, source.Width());
  const int height = TargetSide(request.heightText, source.Height());
  target->SetSize(width, height);
  target->SetPixelFormat(TargetPixelFormat(request.depth, source));
  target->StretchDraw(source.GetBitmap());

  result.baseName = OutputBaseName(request.entry, request.newName);
  result.extension = ExtensionForType(request.outputType);
  result.bytes.Clear();
  target->SaveToStream(result.bytes);
}

std::filesystem::path SaveEncoded(EncodedResult& result, const std::filesystem::path& folder) {
  const std::filesystem::path path = ChooseOutputPath(folder, result.baseName, result.extension);
  WriteNewFile(path, result.bytes);
  return path;
}

std::filesystem::path ResizeAndSave(const ResizeRequest& request, const std::filesystem::path& folder) {
  EncodedResult result;
  ResizeToMemory(request, result);
  return SaveEncoded(result, folder);
}

}  // namespace talvik
