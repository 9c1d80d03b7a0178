#include "tools/batch/batch_inputs.h"

#include <filesystem>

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

// The naming rule reads list entries as the window lists them: a name whose
// extension has three letters. A longer extension (".jpeg", ".jfif") is cut
// to three letters in the entry, so that the stem and the digits ending it
// are found the same way; the path keeps the real name.
constexpr size_t kEntryExtensionLength = 3;

std::string EntryOf(const std::string& path) {
  std::string entry = FileNameOfPath(path);
  if (entry.empty() || (entry[0] != '/' && entry[0] != '\\')) entry = NativeSeparator() + entry;
  const size_t extensionLength = ExtensionOfPath(path).size();
  if (SourceTypeOfPath(path) && extensionLength > kEntryExtensionLength)
    entry.resize(entry.size() - (extensionLength - kEntryExtensionLength));
  return entry;
}

}  // namespace

BatchInput InputOf(const std::string& path, const std::string& subfolder) {
  return BatchInput{path, EntryOf(path), subfolder};
}

std::optional<FileType> SourceTypeOfPath(const std::string& path) {
  const std::string extension = Lower(ExtensionOfPath(path));
  if (extension == "bmp") return FileType::Bmp;
  if (extension == "jpg" || extension == "jpeg" || extension == "jpe" || extension == "jfif") return FileType::Jpeg;
  if (extension == "png") return FileType::Png;
  return std::nullopt;
}

bool IsFolderPath(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(PathFromUtf8(path), error);
}

}  // namespace talvik
