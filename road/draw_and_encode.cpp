#include "road/draw_and_encode.h"

#include <memory>

#include "platform/jpeg_graphic.h"
#include "road/output_base_name.h"

namespace talvik {

namespace {

PixelFormat TargetPixelFormat(DepthChoice depth, Bitmap& source) {
  switch (depth) {
    case DepthChoice::Depth24: return pf24bit;
    case DepthChoice::Depth32: return pf32bit;
    case DepthChoice::Auto: break;
  }
  return PixelFormatKeepingAlpha(source.Description());
}

}  // namespace

void DrawAndEncode(const ResizeRequest& request, Bitmap& source, int width, int height, EncodedResult& result) {
  std::unique_ptr<Graphic> target = CreateGraphicForType(request.outputType);
  target->Transparent = true;
#if TALVIK_WITH_JPEG
  if (auto* jpeg = dynamic_cast<JpegGraphic*>(target.get())) jpeg->Quality = request.jpegQuality;
#endif
  target->SetSize(width, height);
  target->SetPixelFormat(TargetPixelFormat(request.depth, source));
  target->StretchDraw(source);

  result.baseName = OutputBaseName(request.entry, request.newName);
  result.extension = ExtensionForType(request.outputType);
  result.bytes.Clear();
  target->SaveToStream(result.bytes);
}

}  // namespace talvik
