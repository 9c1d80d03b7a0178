/*
 * Writes small source images to a temporary folder, builds resize requests for them, and turns
 * folder contents and exceptions into plain values that a test can compare.
 */
#include "tests/faults/fault_support.h"

#include <exception>

#include "codecs/format_registry.h"
#include "road/file_type.h"
#include "platform/file_names.h"
#include "platform/picture.h"
#include "tests/support/image_files.h"

namespace talvik::testing {

namespace fs = std::filesystem;

namespace {

constexpr int kSourceWidth = 60;
constexpr int kSourceHeight = 40;

}  // namespace

FolderContent ContentOf(const fs::path& folder) {
  FolderContent content;
  std::error_code error;
  // A folder that cannot be opened gives an empty map, and a listing that fails part way keeps the
  // entries read so far.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    content[Utf8FromPath(it->path().filename())] = ReadFileBytes(it->path());
  return content;
}

SourceFolder::SourceFolder() {
  WriteImageFile(Path() / "holiday.bmp", FileType::Bmp, kSourceWidth, kSourceHeight, PixelFormat::pf24bit);
  WriteImageFile(Path() / "holiday.png", FileType::Png, kSourceWidth, kSourceHeight, PixelFormat::pf32bit);
  // Where no JPEG format is registered, holiday.jpg does not exist, so a request for it names a
  // missing file.
  if (FormatNamed("JPEG") != nullptr) WriteImageFile(Path() / "holiday.jpg", FileType::Jpeg, kSourceWidth, kSourceHeight, PixelFormat::pf24bit);
}

ResizeRequest SourceFolder::Request(const std::string& name, FileType outputType) const {
  ResizeRequest request;
  request.sourcePath = Utf8FromPath(Path() / name);
  request.entry = "/" + name;
  request.outputFormat = &FormatOfType(outputType);
  request.width = 0;
  request.height = 0;
  request.depth = DepthChoice::Depth24;
  return request;
}

// Anything raised that does not derive from std::exception passes through to the caller.
std::string MessageOf(const std::function<void()>& code) {
  try {
    code();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace talvik::testing
