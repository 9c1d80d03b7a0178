#include "road/draw_and_encode.h"

#include <memory>

#include "platform/jpeg_graphic.h"
#include "platform/png_graphic.h"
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
  if (auto* png = dynamic_cast<PngGraphic*>(target.get()); png != nullptr && UsesResampling(request)) {
    // Thumbnails are mostly photographs: filtered rows and run-length
    // matching make them smaller and several times quicker to compress.
    png->AdaptiveFilters = true;
    png->Strategy = DeflateStrategy::dsRunLength;
  }
  target->SetSize(width, height);
  target->SetPixelFormat(TargetPixelFormat(request.depth, source));
  target->StretchDraw(source);

  result.baseName = OutputBaseName(request.entry, request.newName);
  result.extension = ExtensionForType(request.outputType);
  result.bytes.Clear();
  target->SaveToStream(result.bytes);
}

}  // namespace talvik
