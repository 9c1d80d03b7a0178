// libFuzzer target: one file through the whole road of a batch run. The
// leading bytes choose the types, the depth and the target size; the rest is
// written as the source file, which is loaded, drawn onto the target and
// encoded in memory. The encoded result must load again at the target's size
// (through the window's picture codec of its format, or its source of rows).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <memory>
#include <utility>
#include <vector>

#include "codecs/format_registry.h"
#include "imaging/memory_stream.h"
#include "road/file_type.h"
#include "road/resize_file.h"
#include "platform/file_names.h"
#include "platform/picture_classes.h"
#include "tools/fuzz/decode_budget.h"
#include "tools/fuzz/load_contract.h"
#include "tools/fuzz/road_input.h"

namespace {

namespace fs = std::filesystem;

fs::path& SourceFolder() {
  static fs::path folder;
  return folder;
}

// The error_code overload keeps a failed removal from throwing, since an exception leaving an
// atexit handler would call std::terminate.
void RemoveSourceFolder() {
  std::error_code ignored;
  fs::remove_all(SourceFolder(), ignored);
}

// abort skips the atexit handlers, so the folder with the source file that failed stays on disk.
[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

// The result's size as its format's reader sees it once every row is read.
std::pair<uint64_t, uint64_t> LoadedSize(const talvik::FormatDescription& format, talvik::MemoryStream& bytes) {
  if (talvik::PictureCodecOf(format) != nullptr) {
    auto written = talvik::CreatePictureOfFormat(format);
    const talvik::LoadOutcome back = talvik::LoadBytes(*written, bytes.Memory(), static_cast<size_t>(bytes.Size()));
    if (back.result != talvik::LoadResult::Loaded) Fail("a result the road wrote does not load", back.message);
    return {written->Width(), written->Height()};
  }
  bytes.SetPosition(0);
  try {
    const std::unique_ptr<talvik::ImageSource> source = format.openSource(bytes);
    std::vector<uint8_t> row(source->Layout().RowBytes());
    for (uint32_t y = 0; y < source->Layout().height; ++y) source->ReadRow(row.data());
    return {source->Layout().width, source->Layout().height};
  } catch (const std::exception& failure) {
    Fail("a result the road wrote does not load", failure.what());
  }
}

fs::path WriteSource(const talvik::RoadChoice& choice, const uint8_t* data, size_t size) {
  const talvik::FormatDescription& type = *talvik::RoadSourceFormats()[choice.sourceType];
  const fs::path path = SourceFolder() / ("source." + std::string(type.extensions.front()));
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!file.flush()) Fail("cannot write the source file", talvik::Utf8FromPath(path));
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The process id keeps fuzzers running side by side from overwriting each other's source file.
  SourceFolder() = fs::temp_directory_path() / ("talvik-road-fuzz-" + std::to_string(getpid()));
  fs::create_directories(SourceFolder());
  // Registered after SourceFolder() has built its static path, so the handler runs before that
  // path is destroyed.
  std::atexit(RemoveSourceFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talvik;
  if (size < kRoadChoiceBytes) return 0;
  const RoadChoice choice = ReadRoadChoice(data);
  const FormatDescription& sourceFormat = *RoadSourceFormats()[choice.sourceType];
  const FormatDescription& outputFormat = *RoadOutputFormats()[choice.outputType];
  if (OverDecodeBudget(sourceFormat, data + kRoadChoiceBytes, size - kRoadChoiceBytes)) return 0;
  const fs::path source = WriteSource(choice, data + kRoadChoiceBytes, size - kRoadChoiceBytes);

  ResizeRequest request;
  request.sourcePath = Utf8FromPath(source);
  request.entry = "/" + Utf8FromPath(source.filename());
  // The window opens its own types by their extension; the others are
  // known by their content, as talvik-batch knows them.
  request.recogniseByContent = PictureCodecOf(sourceFormat) == nullptr;
  request.outputFormat = &outputFormat;
  request.width = choice.width;
  request.height = choice.height;
  request.depth = choice.depth;
  if (choice.resampling) {
    request.geometry = Geometry{Geometry::Kind::Exact, Geometry::Only::Any, static_cast<uint32_t>(choice.width),
                                static_cast<uint32_t>(choice.height)};
    request.filter = *choice.resampling;
    request.filterByContent = choice.filterByContent;
    request.linearLight = choice.linearLight;
    request.boxFit = choice.boxFit;
    request.gravity = choice.gravity;
    if (choice.boxFit != BoxFit::None) request.geometry->kind = choice.boxFit == BoxFit::Cover ? Geometry::Kind::Cover
                                                                                               : Geometry::Kind::Fit;
    if (choice.crop) request.crop = PixelBox{0, 0, static_cast<uint64_t>(choice.width), static_cast<uint64_t>(choice.height)};
    if (choice.boxFit == BoxFit::Contain) request.background = Colour8{0, 128, 255, static_cast<uint8_t>(choice.height)};
  }
  EncodedResult result;
  try {
    ResizeToMemory(request, result);
  } catch (const std::exception& failure) {
    if (!IsReaderRefusal(failure)) Fail("the road failed with an exception codecs must not raise", failure.what());
    return 0;
  }

  const auto [width, height] = LoadedSize(outputFormat, result.bytes);
  if (width != static_cast<uint64_t>(choice.width) || height != static_cast<uint64_t>(choice.height))
    Fail("a result the road wrote has the wrong size", std::to_string(width) + " x " + std::to_string(height));
  return 0;
}
