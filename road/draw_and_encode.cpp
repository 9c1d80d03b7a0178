/*
 * Draws the source at the result's size and leaves the encoded bytes, base name and extension in
 * the result. The picture made for the format decides the route: one of its own class saves
 * itself, while a plain bitmap standing in for it has its rows passed one at a time to a
 * ResultEncoding. Both routes share the same settings and drawing steps.
 */
#include "road/draw_and_encode.h"

#include <memory>
#include <vector>

#include "imaging/exception.h"
#include "imaging/orientation.h"
#include "imaging/raster_row_source.h"
#include "platform/picture_classes.h"
#include "road/output_base_name.h"
#include "road/result_encoding.h"

namespace talvik {

namespace {

PixelFormat TargetPixelFormat(DepthChoice depth, Bitmap& source) {
  switch (depth) {
    case DepthChoice::Depth24: return PixelFormat::pf24bit;
    case DepthChoice::Depth32: return PixelFormat::pf32bit;
    // Auto leaves the switch, so the source's description decides below.
    case DepthChoice::Auto: break;
    case DepthChoice::Depth16: throw Exception("Unknown depth");  // the plan refuses it first
  }
  return PixelFormatKeepingAlpha(source.Description());
}

// The drawn picture's rows through the format's encoder.
void EncodeDrawn(RasterImage& drawn, DepthChoice depth, const FormatDescription& format,
                 const EncodeSettings& settings, Stream& out) {
  RasterRowSource rows(drawn);
  ResultEncoding encoding(rows.Layout(), kOrientationAsStored, depth, format, settings, out);
  std::vector<uint8_t> row(rows.Layout().RowBytes());
  for (uint32_t y = 0; y < rows.Layout().height; ++y) {
    rows.ReadRow(row.data());
    encoding.WriteRow(row.data());
  }
  encoding.Finish();
}

}  // namespace

void DrawAndEncode(const ResizeRequest& request, const FormatDescription& format, Bitmap& source, int width,
                   int height, EncodedResult& result) {
  const EncodeSettings settings = EncodeSettingsOf(request);
  std::unique_ptr<Graphic> target = CreatePictureOfFormat(format);
  // Noted before the bitmap takes an empty place, since afterwards target is set on both routes
  // and could no longer tell them apart.
  const bool windowClass = target != nullptr;
  if (!windowClass) target = std::make_unique<Bitmap>();
  target->Transparent = true;
  target->UseEncodeSettings(settings);
  target->SetSize(width, height);
  target->SetPixelFormat(TargetPixelFormat(request.depth, source));
  target->StretchDraw(source);

  result.baseName = OutputBaseName(request.entry, request.newName);
  result.extension = format.extensions.front();
  // A result used again would otherwise still hold an earlier picture's bytes.
  result.bytes.Clear();
  if (windowClass)
    target->SaveToStream(result.bytes);
  else
    EncodeDrawn(target->Raster(), request.depth, format, settings, result.bytes);
}

}  // namespace talvik
