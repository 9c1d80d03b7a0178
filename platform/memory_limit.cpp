#include "platform/memory_limit.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

namespace talvik {

namespace {

namespace fs = std::filesystem;

// Version 1 writes "no limit" as the largest count of pages it holds.
constexpr uint64_t kNoLimitFrom = uint64_t{1} << 62;
constexpr size_t kMaxDigits = 19;

// A limit file's number; none for "max", a missing file or other text.
std::optional<uint64_t> LimitIn(const fs::path& file) {
  std::ifstream in(file);
  std::string text;
  if (!in || !(in >> text)) return std::nullopt;
  if (text.empty() || text.size() > kMaxDigits || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const uint64_t value = std::stoull(text);
  if (value == 0 || value >= kNoLimitFrom) return std::nullopt;
  return value;
}

// The tightest limit of the file in the group's folder and every folder
// above it within the mount.
uint64_t TightestLimit(const fs::path& mount, const std::string& group, const char* fileName) {
  uint64_t tightest = 0;
  fs::path folder = fs::path(group).relative_path();
  for (;;) {
    if (const std::optional<uint64_t> limit = LimitIn(mount / folder / fileName))
      tightest = tightest == 0 ? *limit : std::min(tightest, *limit);
    if (folder.empty()) return tightest;
    folder = folder.parent_path();
  }
}

bool NamesMemoryController(const std::string& controllers) {
  std::istringstream list(controllers);
  for (std::string controller; std::getline(list, controller, ',');)
    if (controller == "memory") return true;
  return false;
}

}  // namespace

uint64_t ControlGroupMemoryLimitIn(const std::string& procSelfCgroup, const fs::path& mount) {
  std::istringstream lines(procSelfCgroup);
  std::optional<std::string> unified, memory;
  for (std::string line; std::getline(lines, line);) {
    // "hierarchy:controllers:path"
    const size_t first = line.find(':');
    const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string group = line.substr(second + 1);
    if (line.compare(0, first, "0") == 0 && controllers.empty()) unified = group;
    else if (NamesMemoryController(controllers)) memory = group;
  }
  if (memory) return TightestLimit(mount / "memory", *memory, "memory.limit_in_bytes");
  if (!unified) return 0;
  std::error_code error;
  // A hybrid system mounts version 2 beside the version 1 controllers.
  const fs::path root = fs::exists(mount / "cgroup.controllers", error) ? mount : mount / "unified";
  return TightestLimit(root, *unified, "memory.max");
}

uint64_t ControlGroupMemoryLimit() {
#if defined(__linux__)
  std::ifstream in("/proc/self/cgroup");
  if (!in) return 0;
  std::ostringstream text;
  text << in.rdbuf();
  return ControlGroupMemoryLimitIn(text.str(), "/sys/fs/cgroup");
#else
  return 0;
#endif
}

}  // namespace talvik
