#include "tools/batch/source_root.h"

#include <system_error>

#include "platform/file_names.h"

namespace talvik {

namespace {

namespace fs = std::filesystem;

fs::path WorkingFolder() {
  std::error_code error;
  fs::path folder = fs::current_path(error);
  return error ? fs::path() : folder;
}

// The path absolute (from the working folder given) and lexically normal,
// without a trailing separator.
fs::path Normal(const fs::path& path, const fs::path& workingFolder) {
  fs::path normal = (path.is_absolute() ? path : workingFolder / path).lexically_normal();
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

// A relative path spelled plainly ("a/b.png", "./a/b.png") is its own name:
// no step of it is empty, "." or "..". None for other spellings, which take
// the long way.
std::optional<std::string> PlainRelative(std::string_view path) {
  while (path.substr(0, 2) == "./") path.remove_prefix(2);
  if (path.empty() || path.front() == '/' || path.back() == '/') return std::nullopt;
#if defined(_WIN32)
  if (path.find_first_of("\\:") != std::string_view::npos) return std::nullopt;
#endif
  for (size_t start = 0;;) {
    const size_t end = path.find('/', start);
    const std::string_view step = path.substr(start, end == std::string_view::npos ? end : end - start);
    if (step.empty() || step == "." || step == "..") return std::nullopt;
    if (end == std::string_view::npos) return std::string(path);
    start = end + 1;
  }
}

}  // namespace

SourceRoot::SourceRoot(const std::string& root)
    : given_(root), workingFolder_(WorkingFolder()), root_(Normal(PathFromUtf8(root), workingFolder_)) {}

std::string SourceRoot::PathOf(const std::string& input) const {
  const fs::path path = PathFromUtf8(input);
  if (path.is_absolute()) return input;
  return Utf8FromPath(PathFromUtf8(given_) / path);
}

// The spelling decides first, so that a tree given under the root's own
// spelling costs no look-up; a path that reaches the root another way (a
// link, another mount of it) is followed to the folders it names.
std::optional<std::string> SourceRoot::NameOf(const std::string& path) const {
  const fs::path normal = Normal(PathFromUtf8(path), workingFolder_);
  if (std::optional<std::string> name = RelativeInside(normal, root_)) return name;
  std::error_code pathError, rootError;
  const fs::path resolved = fs::weakly_canonical(normal, pathError);
  const fs::path resolvedRoot = fs::weakly_canonical(root_, rootError);
  if (pathError || rootError) return std::nullopt;
  return RelativeInside(Normal(resolved, workingFolder_), Normal(resolvedRoot, workingFolder_));
}

std::optional<std::string> SourceRoot::NameOfInput(const std::string& input) const {
  if (!PathFromUtf8(input).is_absolute())
    if (std::optional<std::string> name = PlainRelative(input)) return name;
  return NameOf(PathOf(input));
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
