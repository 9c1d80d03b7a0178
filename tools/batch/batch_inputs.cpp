#include "tools/batch/batch_inputs.h"

#include <filesystem>

#include "road/file_type.h"
#include "platform/file_names.h"
#include "platform/file_search.h"
#include "platform/picture.h"

namespace talvik {

namespace {

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(PathFromUtf8(path), error);
}

bool IsListedType(const std::string& path) {
  const std::string extension = Lower(ExtensionOfPath(path));
  return extension == "bmp" || extension == "jpg" || extension == "png";
}

}  // namespace

std::optional<FileType> SourceTypeOfPath(const std::string& path) {
  const std::string extension = Lower(ExtensionOfPath(path));
  if (extension == "bmp") return FileType::Bmp;
  if (extension == "jpg" || extension == "jpeg" || extension == "jpe" || extension == "jfif") return FileType::Jpeg;
  if (extension == "png") return FileType::Png;
  return std::nullopt;
}

std::vector<BatchInput> ExpandInputs(const std::vector<std::string>& inputs) {
  std::vector<BatchInput> expanded;
  for (const std::string& input : inputs) {
    if (!IsFolder(input)) {
      std::string entry = FileNameOfPath(input);
      if (entry.empty() || (entry[0] != '/' && entry[0] != '\\')) entry = NativeSeparator() + entry;
      expanded.push_back({input, entry});
      continue;
    }
    for (const std::string& path : FindFiles(input, "*"))
      if (IsListedType(path)) expanded.push_back({path, FileNameOfPath(path)});
  }
  return expanded;
}

}  // namespace talvik
