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

std::string NumberedName(const std::string& base, int n, const std::string& extension, Numbering numbering) {
  const std::string number = numbering == Numbering::Window ? std::to_string(n) : "-" + std::to_string(n + 1);
  return base + number + "." + extension;
}

}  // namespace

// The name alone decides: a plain file name has one element, no root and
// no parent, so the folder, however it is spelled ("." gives "./name"),
// holds it directly.
fs::path OutputCandidate(const fs::path& folder, const std::string& name) {
  const fs::path file = PathFromUtf8(name);
  const fs::path path = folder / file;
  if (file.empty() || file.has_root_path() || file.has_parent_path() || file == "." || file == "..")
    CannotCreate(path);
  return path;
}

bool OutputNameTaken(const fs::path& path, const fs::path& shown) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (!fs::status_known(status)) CannotCreate(shown);
  return fs::exists(status);
}

// The last number tried is kLastCollisionNumber: with a separator the
// names run from -1 to -65536, as many as the window's 0 to 65535.
fs::path ChooseOutputPath(const fs::path& folder, const std::string& base, const std::string& extension,
                          Numbering numbering) {
  const fs::path first = OutputCandidate(folder, base + "." + extension);
  if (!OutputNameTaken(first, first)) return first;
  fs::path path;
  for (int n = 0; n <= kLastCollisionNumber; ++n) {
    path = OutputCandidate(folder, NumberedName(base, n, extension, numbering));
    if (!OutputNameTaken(path, first)) return path;
  }
  CannotCreate(path);
}

}  // namespace talvik
