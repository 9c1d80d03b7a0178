/*
 * Splits a pattern after its last separator, lists the folder before that point and keeps the
 * entries whose names match the rest. The mask and the names go through the same folding before
 * they are compared, while the returned paths keep the spelling found in the folder. Wildcards in
 * the folder part are not expanded, as it is opened as written.
 */
#include "platform/wildcards.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "platform/file_names.h"
#include "platform/file_search.h"
#include "platform/wildcard_match.h"

namespace talvik {

namespace {

namespace fs = std::filesystem;

// Where the pattern's last part starts.
size_t LastPartStart(const std::string& path) {
  for (size_t i = path.size(); i > 0; --i)
    if (IsPathSeparator(path[i - 1])) return i;
#if defined(_WIN32)
  if (path.size() >= 2 && path[1] == ':') return 2;  // "C:*.jpg": the drive's current folder
#endif
  return 0;
}

// The name as matched: on Windows in capitals, as the file system compares
// names without case.
std::u16string Folded(const fs::path& name) {
  std::u16string text = name.u16string();
#if defined(_WIN32)
  if (!text.empty()) CharUpperBuffW(reinterpret_cast<wchar_t*>(text.data()), static_cast<DWORD>(text.size()));
#endif
  return text;
}

}  // namespace

bool HasWildcards(const std::string& argument) {
#if defined(_WIN32)
  return argument.find_first_of("*?", LastPartStart(argument)) != std::string::npos;
#else
  (void)argument;
  return false;
#endif
}

bool MatchesWildcards(std::u16string_view name, std::u16string_view pattern) {
  return MatchesPattern<char16_t>(name, pattern, [](char16_t a, char16_t b) { return a == b; }, true);
}

std::vector<std::string> MatchingPaths(const std::string& pattern) {
  const size_t start = LastPartStart(pattern);
  const std::string folder = pattern.substr(0, start);
  const std::u16string mask = Folded(PathFromUtf8(pattern.substr(start)));
  std::vector<std::pair<std::u16string, std::string>> found;
  std::error_code error;
  // A folder that cannot be listed, or an error midway, ends the loop through the error code;
  // matches found until then are still returned.
  for (fs::directory_iterator it(PathFromUtf8(folder.empty() ? "." : folder), error), end; !error && it != end;
       it.increment(error)) {
    const fs::path name = it->path().filename();
    const std::u16string folded = Folded(name);
    if (MatchesWildcards(folded, mask)) found.emplace_back(folded, folder + Utf8FromPath(name));
  }
  // Pairs compare by folded name first; the path as written only settles ties.
  std::sort(found.begin(), found.end());
  std::vector<std::string> paths;
  for (auto& entry : found) paths.push_back(std::move(entry.second));
  return paths;
}

}  // namespace talvik
