#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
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
  // Views read at their own offsets without moving this stream (a file
  // opened for reading).
  std::unique_ptr<Stream> OpenReadView() override;

  // Flushes and closes; raises EWriteError when buffered bytes cannot be written.
  void Close();

  // How many times this process has tried to open a file for reading
  // (OpenRead), successfully or not: the roads open each source once, and
  // their tests count it here.
  static uint64_t ReadOpens();

private:
  // Up to count bytes at offset, leaving the stream's position as it is;
  // views on several threads may call it at once.
  size_t ReadAt(int64_t offset, void* buffer, size_t count);

  std::FILE* file_ = nullptr;
#if defined(_WIN32)
  std::mutex viewMutex_;  // the views' seeks and reads
#endif
};

}  // namespace talvik
