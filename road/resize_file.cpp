#include "road/resize_file.h"

#include "platform/new_file.h"
#include "platform/picture.h"
#include "road/draw_and_encode.h"
#include "road/output_name.h"
#include "road/resample_road.h"
#include "road/source_picture.h"

namespace talvik {

void ResizeToMemory(const ResizeRequest& request, EncodedResult& result) {
  if (UsesResampling(request)) {
    ResampleToMemory(request, result);
    return;
  }
  Picture source;
  source.SetTransparent(true);
  const FormatDescription& sourceFormat = LoadSourcePicture(request, source);
  const int width = SideFromText(request.widthText, source.Width());
  const int height = SideFromText(request.heightText, source.Height());
  DrawAndEncode(request, ResultFormat(request, sourceFormat), source.GetBitmap(), width, height, result);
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
