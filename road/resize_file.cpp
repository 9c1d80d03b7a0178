#include "road/resize_file.h"

#include <new>
#include <optional>

#include "imaging/exception.h"
#include "platform/new_file.h"
#include "platform/picture.h"
#include "road/draw_and_encode.h"
#include "road/output_limits.h"
#include "road/output_name.h"
#include "road/resample_road.h"
#include "road/result_size.h"
#include "road/source_picture.h"

namespace talvik {

namespace {

// The window's road: the source loaded whole, then drawn at the size texts'
// size. A size the header already tells is checked against the output
// format before the load.
void DrawToMemory(const ResizeRequest& request, EncodedResult& result) {
  if (const std::optional<PlannedResult> planned = PlanResult(request))
    CheckOutputSize(*planned->format, planned->size.width, planned->size.height);
  Picture source;
  source.SetTransparent(true);
  std::vector<std::string> warnings;
  const FormatDescription& sourceFormat = LoadSourcePicture(request, source, warnings);
  const int width = SideFromText(request.widthText, source.Width());
  const int height = SideFromText(request.heightText, source.Height());
  DrawAndEncode(request, ResultFormat(request, sourceFormat), source.GetBitmap(), width, height, result);
  result.warnings = std::move(warnings);
}

[[noreturn]] void RaiseNotEnoughMemory(const ResizeRequest& request) {
  const std::optional<PlannedResult> planned = PlanResult(request);
  if (!planned) throw Exception("Not enough memory");
  throw Exception("Not enough memory for " + std::to_string(planned->size.width) + " x " +
                  std::to_string(planned->size.height));
}

}  // namespace

void ResizeToMemory(const ResizeRequest& request, EncodedResult& result) {
  try {
    if (UsesResampling(request))
      ResampleToMemory(request, result);
    else
      DrawToMemory(request, result);
  } catch (const std::bad_alloc&) {
    result.bytes = MemoryStream();
    RaiseNotEnoughMemory(request);
  }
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
