#include "platform/file_search.h"

#include <filesystem>
#include <system_error>

#include "platform/file_names.h"

namespace talvik {

namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Iterative wildcard match with one backtrack point: linear in practice and
// never recursive, whatever the mask.
bool MatchFrom(const std::string& name, const std::string& mask) {
  size_t n = 0, m = 0;
  size_t starMask = std::string::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() && FoldAscii(mask[m]) == FoldAscii(name[n])) {
      ++m;
      ++n;
    } else if (starMask != std::string::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

bool IsFolder(const std::filesystem::directory_entry& entry) {
  std::error_code error;
  return entry.is_directory(error);
}

}  // namespace

char NativeSeparator() {
#if defined(_WIN32)
  return '\\';
#else
  return '/';
#endif
}

bool IsPathSeparator(char c) {
#if defined(_WIN32)
  return c == '\\' || c == '/';
#else
  return c == '/';
#endif
}

bool MatchesMask(const std::string& name, const std::string& mask) { return MatchFrom(name, mask); }

std::string FolderPrefix(const std::string& folder) {
  if (!folder.empty() && IsPathSeparator(folder.back())) return folder;
  return folder + NativeSeparator();
}

std::vector<std::string> FindFiles(const std::string& folder, const std::string& mask) {
  std::vector<std::string> results;
  if (folder.empty()) return results;
  const std::string prefix = FolderPrefix(folder);
  std::error_code error;
  // Read under the prefix, so that a bare drive ("C:") lists the root that
  // its results ("C:\name") name.
  std::filesystem::directory_iterator it(PathFromUtf8(prefix), error);
  const std::filesystem::directory_iterator end;
  while (!error && it != end) {
    if (!IsFolder(*it)) {
      const std::string name = Utf8FromPath(it->path().filename());
      if (MatchesMask(name, mask)) results.push_back(prefix + name);
    }
    it.increment(error);
  }
  return results;
}

std::string FileNameOfPath(const std::string& path) {
  for (size_t i = path.size(); i > 0; --i)
    if (IsPathSeparator(path[i - 1])) return path.substr(i - 1);
  return path;
}

}  // namespace talvik
