// A limit on the size of the files this process writes, so that a test can
// make a write fail after its file has been created.
#pragma once

#include <cstdint>
#include <string>

namespace talvik::testing {

// The name of the variable in which the Windows test script announces the
// limit it sets on the host around wine, since Windows has no such limit of
// its own.
constexpr const char* kHostFileSizeLimitVariable = "TALVIK_HOST_FILE_SIZE_LIMIT";

class FileSizeLimit {
public:
  // Writes past `bytes` fail while the object lives. On POSIX systems the
  // limit is set here and its signal ignored, and the old limit comes back
  // at the end; on Windows the limit holds when the host set one of at most
  // `bytes`.
  explicit FileSizeLimit(uint64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // Empty when the limit holds; otherwise why it does not.
  const std::string& Missing() const { return missing_; }

private:
  std::string missing_;
  uint64_t previous_ = 0;
  bool restore_ = false;
};

}  // namespace talvik::testing
