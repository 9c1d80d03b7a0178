/*
 * Holds a file open under a lock from construction to destruction, with reads at given offsets and
 * writes at the end. On Windows the sharing mode is the lock; on POSIX it is an flock on the
 * descriptor. Reads carry their own offset and appends go to the end, so the two can be mixed
 * without any seeking.
 */
#include "platform/locked_append_file.h"

#include "imaging/file_stream.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace talvik {

namespace {

[[noreturn]] void CannotOpen(const std::filesystem::path& path) {
  throw EFOpenError("Unable to open file \"" + PathText(path) + "\"");
}

[[noreturn]] void InUse(const std::filesystem::path& path) {
  throw EFileInUse("File \"" + PathText(path) + "\" is in use by another process");
}

}  // namespace

#if defined(_WIN32)
// Appending without the right to write elsewhere makes the system put every
// write at the end; sharing only reading keeps other writers out.
LockedAppendFile::LockedAppendFile(const std::filesystem::path& path) {
  handle_ = CreateFileW(path.c_str(), GENERIC_READ | FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle_ != INVALID_HANDLE_VALUE) return;
  // A second owner asks for append access, which the first does not share, so its open fails with
  // this error.
  if (GetLastError() == ERROR_SHARING_VIOLATION) InUse(path);
  CannotOpen(path);
}

LockedAppendFile::~LockedAppendFile() { CloseHandle(handle_); }

size_t LockedAppendFile::ReadAt(uint64_t offset, char* buffer, size_t count) {
  OVERLAPPED at{};
  // The 64-bit offset is split in two halves: 0x100000005 gives Offset 5 and OffsetHigh 1.
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  const DWORD asked = static_cast<DWORD>(count < MAXDWORD ? count : MAXDWORD);
  if (!ReadFile(handle_, buffer, asked, &got, &at)) {
    // With an explicit offset, ReadFile reports a start at or past the end as an error, which is
    // turned into the count 0 that pread gives.
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    throw EReadError();
  }
  return got;
}

void LockedAppendFile::Append(const std::string& bytes, bool sync) {
  size_t done = 0;
  while (done < bytes.size()) {
    const size_t left = bytes.size() - done;
    DWORD written = 0;
    if (!WriteFile(handle_, bytes.data() + done, static_cast<DWORD>(left < MAXDWORD ? left : MAXDWORD), &written,
                   nullptr) ||
        written == 0)
      throw EWriteError();
    done += written;
  }
  if (sync && !FlushFileBuffers(handle_)) throw EWriteError();
}
#else
// The lock is advisory: it keeps out other runs, which all take it. On
// network file systems the system maps it to the server's locks.
LockedAppendFile::LockedAppendFile(const std::filesystem::path& path) {
  constexpr mode_t kNewFileMode = 0666;  // narrowed by the process's umask
  // Close-on-exec matters for the lock too: a started program that inherited the descriptor would
  // keep the file locked after this object is gone.
  descriptor_ = open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, kNewFileMode);
  if (descriptor_ < 0) CannotOpen(path);
  // LOCK_NB makes a held lock answer at once instead of waiting for the other process to finish.
  if (flock(descriptor_, LOCK_EX | LOCK_NB) == 0) return;
  // The reason is saved before close can change errno. The descriptor is closed by hand because a
  // constructor that throws gets no destructor call.
  const bool held = errno == EWOULDBLOCK;
  close(descriptor_);
  if (held) InUse(path);
  CannotOpen(path);
}

LockedAppendFile::~LockedAppendFile() { close(descriptor_); }

size_t LockedAppendFile::ReadAt(uint64_t offset, char* buffer, size_t count) {
  for (;;) {
    const ssize_t got = pread(descriptor_, buffer, count, static_cast<off_t>(offset));
    // Fewer bytes than asked may come back before the end, so a caller that needs them all reads
    // on until 0.
    if (got >= 0) return static_cast<size_t>(got);
    if (errno != EINTR) throw EReadError();
  }
}

void LockedAppendFile::Append(const std::string& bytes, bool sync) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(descriptor_, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw EWriteError();
    // After a partial write the rest follows from here; O_APPEND puts it at the end again.
    done += static_cast<size_t>(written);
  }
  if (sync && fsync(descriptor_) != 0) throw EWriteError();
}
#endif

}  // namespace talvik
