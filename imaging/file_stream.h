#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "imaging/stream.h"

namespace talvik {

// UTF-8 text of a path, for messages.
std::string PathText(const std::filesystem::path& path);

// The create modes never follow a symbolic link at the name: they fail on one.
enum class FileMode {
  OpenRead,         // existing file, read only; others may read it meanwhile but not write
  Create,           // new or truncated file, read and write
  CreateExclusive,  // new file only: fails when anything of that name exists
};

// A stream over an operating-system file.
class FileStream : public Stream {
public:
  // Raises EFOpenError "Unable to open file "<path>"" for OpenRead and
  // EFCreateError "Unable to create file "<path>"" for the create modes.
  FileStream(const std::filesystem::path& path, FileMode mode);
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  void SetSize(int64_t size) override;

  // Flushes and closes; raises EWriteError when buffered bytes cannot be written.
  void Close();

  // How many times this process has tried to open a file for reading
  // (OpenRead), successfully or not: the roads open each source once, and
  // their tests count it here.
  static uint64_t ReadOpens();

private:
  std::FILE* file_ = nullptr;
};

}  // namespace talvik
