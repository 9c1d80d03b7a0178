// Which file a path leads to, whatever its spelling: the device (volume)
// and the file's number on it, so that two names of one file, links and
// "." steps included, are known as one.
#pragma once

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace talvik {

struct FileIdentity {
  uint64_t device = 0;
  uint64_t file = 0;
  auto operator<=>(const FileIdentity&) const = default;
};

// The identity of the file or folder at the path (links followed); none when
// nothing is there or it cannot be asked.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path);

}  // namespace talvik
