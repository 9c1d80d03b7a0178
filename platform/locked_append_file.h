// A file of lines that one process at a time owns: opened (created when
// missing) and locked against every other process for as long as the object
// lives. Each append is one write at the file's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "imaging/exception.h"

namespace talvik {

// Another process holds the file.
class EFileInUse : public EFOpenError {
public:
  using EFOpenError::EFOpenError;
};

class LockedAppendFile {
public:
  // Raises EFOpenError "Unable to open file "<path>"" when the file cannot be
  // opened or created, and EFileInUse "File "<path>" is in use by another
  // process" when another process holds it.
  explicit LockedAppendFile(const std::filesystem::path& path);
  ~LockedAppendFile();
  LockedAppendFile(const LockedAppendFile&) = delete;
  LockedAppendFile& operator=(const LockedAppendFile&) = delete;

  // Reads up to count bytes from the offset; answers the count, 0 at the end.
  // Raises EReadError when reading fails.
  size_t ReadAt(uint64_t offset, char* buffer, size_t count);

  // Appends the bytes at the file's end in one write (the system may take a
  // very long text in more) and, with sync, flushes them to the storage.
  // Raises EWriteError when either fails.
  void Append(const std::string& bytes, bool sync);

private:
#if defined(_WIN32)
  void* handle_;
#else
  int descriptor_;
#endif
};

}  // namespace talvik
