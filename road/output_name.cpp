#include "road/output_name.h"

#include <system_error>

#include "imaging/exception.h"
#include "imaging/file_stream.h"
#include "platform/file_names.h"

namespace talvik {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void CannotCreate(const fs::path& path) {
  throw EFCreateError("Unable to create file \"" + PathText(path) + "\"");
}

// The folder itself, written without a trailing separator.
fs::path FolderItself(const fs::path& folder) { return (folder / "").parent_path().lexically_normal(); }

// The name joined to the folder; refused when the joined path does not lie
// directly in the folder (a name with a separator, a root or a drive).
fs::path Candidate(const fs::path& folder, const std::string& name) {
  const fs::path path = folder / PathFromUtf8(name);
  if (path.lexically_normal().parent_path() != FolderItself(folder)) CannotCreate(path);
  return path;
}

// Whether anything has the name: a file, a folder, or a link, also one that
// leads nowhere (links are not followed). A check that fails for any other
// reason than a missing name (a name too long, a folder that cannot be
// searched) ends the search with the first name tried.
bool NameTaken(const fs::path& path, const fs::path& firstName) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (!fs::status_known(status)) CannotCreate(firstName);
  return fs::exists(status);
}

}  // namespace

fs::path ChooseOutputPath(const fs::path& folder, const std::string& base, const std::string& extension) {
  const fs::path first = Candidate(folder, base + "." + extension);
  if (!NameTaken(first, first)) return first;
  fs::path path;
  for (int n = 0; n <= kLastCollisionNumber; ++n) {
    path = Candidate(folder, base + std::to_string(n) + "." + extension);
    if (!NameTaken(path, first)) return path;
  }
  CannotCreate(path);
}

}  // namespace talvik
