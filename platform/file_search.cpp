/*
 * Lists the files of one folder whose names fit a mask, and splits paths at the system's
 * separators. FindFiles builds the prefix once, reads the folder under it and puts it before each
 * name that MatchesMask accepts. An error while reading the folder ends the listing, and the names
 * found so far are returned.
 */
#include "platform/file_search.h"

#include <filesystem>
#include <system_error>

#include "platform/file_names.h"
#include "platform/wildcard_match.h"

namespace talvik {

namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsFolder(const std::filesystem::directory_entry& entry) {
  std::error_code error;
  // An entry whose type cannot be read answers false, so it is still listed.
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

bool MatchesMask(const std::string& name, const std::string& mask) {
  return MatchesPattern<char>(name, mask, [](char a, char b) { return FoldAscii(a) == FoldAscii(b); }, false);
}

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

// Scans backwards with i one past the character tested, so that the unsigned index can stop at 0.
// For "/a/b.png" the match comes at i = 3 and the tail starts at index 2.
std::string FileNameOfPath(const std::string& path) {
  for (size_t i = path.size(); i > 0; --i)
    if (IsPathSeparator(path[i - 1])) return path.substr(i - 1);
  return path;
}

}  // namespace talvik
