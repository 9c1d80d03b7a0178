#include "tools/batch/batch_inputs.h"

#include <filesystem>

#include "codecs/format_registry.h"
#include "platform/file_names.h"
#include "platform/file_search.h"
#include "platform/picture.h"

namespace talvik {

namespace {

// The naming rule reads list entries as the window lists them: a name whose
// extension has three letters. A longer extension (".jpeg", ".jfif") is cut
// to three letters in the entry, so that the stem and the digits ending it
// are found the same way; the path keeps the real name. Other names are
// kept whole.
constexpr size_t kEntryExtensionLength = 3;

std::string EntryOf(const std::string& path) {
  std::string entry = FileNameOfPath(path);
  if (entry.empty() || !IsPathSeparator(entry[0])) entry = NativeSeparator() + entry;
  const size_t extensionLength = ExtensionOfPath(path).size();
  if (FormatForExtension(ExtensionOfPath(path)) != nullptr && extensionLength > kEntryExtensionLength)
    entry.resize(entry.size() - (extensionLength - kEntryExtensionLength));
  return entry;
}

}  // namespace

BatchInput InputOf(const std::string& path, const std::string& name, const std::string& subfolder) {
  return BatchInput{path, name, EntryOf(path), subfolder};
}

bool IsFolderPath(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(PathFromUtf8(path), error);
}

}  // namespace talvik
