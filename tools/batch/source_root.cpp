#include "tools/batch/source_root.h"

#include <system_error>

#include "platform/file_names.h"

namespace talvik {

namespace {

namespace fs = std::filesystem;

// The path absolute and lexically normal, without a trailing separator.
fs::path Normal(const fs::path& path) {
  std::error_code error;
  fs::path normal = fs::absolute(path, error).lexically_normal();
  if (error) normal = path.lexically_normal();
  if (!normal.has_filename() && normal != normal.root_path()) normal = normal.parent_path();
  return normal;
}

std::string GenericText(const fs::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

// The path relative to the folder when it lies inside it, by their
// spelling alone.
std::optional<std::string> RelativeInside(const fs::path& path, const fs::path& folder) {
  const fs::path relative = path.lexically_relative(folder);
  if (relative.empty()) return std::nullopt;
  if (relative == ".") return std::string();
  if (*relative.begin() == "..") return std::nullopt;
  return GenericText(relative);
}

}  // namespace

SourceRoot::SourceRoot(const std::string& root) : given_(root), root_(Normal(PathFromUtf8(root))) {}

std::string SourceRoot::PathOf(const std::string& input) const {
  const fs::path path = PathFromUtf8(input);
  if (path.is_absolute()) return input;
  return Utf8FromPath(PathFromUtf8(given_) / path);
}

// The spelling decides first, so that a tree given under the root's own
// spelling costs no look-up; a path that reaches the root another way (a
// link, another mount of it) is followed to the folders it names.
std::optional<std::string> SourceRoot::NameOf(const std::string& path) const {
  const fs::path normal = Normal(PathFromUtf8(path));
  if (std::optional<std::string> name = RelativeInside(normal, root_)) return name;
  std::error_code pathError, rootError;
  const fs::path resolved = fs::weakly_canonical(normal, pathError);
  const fs::path resolvedRoot = fs::weakly_canonical(root_, rootError);
  if (pathError || rootError) return std::nullopt;
  return RelativeInside(Normal(resolved), Normal(resolvedRoot));
}

std::string SourceRoot::OutsideMessage() const { return "Outside the root folder \"" + given_ + "\""; }

std::string NameBelow(const std::string& folderName, const std::string& subfolder, const std::string& fileName) {
  std::string name = folderName;
  const auto append = [&name](const std::string& part) {
    if (part.empty()) return;
    if (!name.empty()) name += '/';
    name += part;
  };
  append(GenericText(PathFromUtf8(subfolder)));
  append(fileName);
  return name;
}

std::string FolderOfName(const std::string& name) {
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

}  // namespace talvik
