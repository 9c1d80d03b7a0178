/*
 * Takes one request from source to encoded bytes in memory, and optionally on to a file. The plan
 * is made first and shown to the caller's hook, which may still change it; then the plan and the
 * request pick the animation, resampling or drawing road. Each road fills the same EncodedResult,
 * from which saving takes the base name, extension and bytes.
 */
#include "road/resize_file.h"

#include <new>
#include <optional>

#include "imaging/exception.h"
#include "platform/new_file.h"
#include "platform/picture.h"
#include "road/animation_road.h"
#include "road/draw_and_encode.h"
#include "road/output_name.h"
#include "road/resample_road.h"
#include "road/source_file.h"

namespace talvik {

namespace {

// The window's road: the source loaded whole, then drawn at the sides' size.
void DrawToMemory(const ResizeRequest& request, SourceFile& source, const FilePlan& plan, EncodedResult& result) {
  Picture picture;
  picture.SetTransparent(true);
  std::vector<std::string> warnings;
  source.LoadPicture(picture, warnings);
  // The sides can be settled only now, as a side of 0 or less takes the loaded picture's own, and
  // a side without a number raises here.
  const int width = request.width.For(picture.Width());
  const int height = request.height.For(picture.Height());
  DrawAndEncode(request, *plan.resultFormat, picture.GetBitmap(), width, height, result);
  result.warnings = std::move(warnings);
}

[[noreturn]] void RaiseNotEnoughMemory(const std::optional<TargetSize>& size) {
  if (!size) throw Exception("Not enough memory");
  throw Exception("Not enough memory for " + std::to_string(size->width) + " x " + std::to_string(size->height));
}

}  // namespace

void ResizeToMemory(const ResizeRequest& request, EncodedResult& result, const BeforeDecode& beforeDecode) {
  // Declared outside the try so that the handler can name the size. It stays empty when memory
  // runs out before the plan is made.
  std::optional<TargetSize> size;
  try {
    SourceFile source(request);
    FilePlan plan = PlanFile(request, source);
    size = plan.size;
    if (beforeDecode) beforeDecode(plan);
    if (plan.animated)
      AnimateToMemory(request, source, plan, result);
    else if (UsesResampling(request))
      ResampleToMemory(request, source, plan, result);
    else
      DrawToMemory(request, source, plan, result);
  } catch (const std::bad_alloc&) {
    // The partly encoded bytes are dropped before the message is built, as its strings need memory
    // too.
    result.bytes = MemoryStream();
    RaiseNotEnoughMemory(size);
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
