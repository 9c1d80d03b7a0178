/*
 * Creates files that must not exist yet, writes them out in full and swaps names by rename, with
 * one set of small helpers for Windows handles and another for POSIX descriptors. A caller can
 * reserve a name, write the content under a second name, rename that over the reservation and then
 * sync the folder. A new file whose writing, flushing or closing fails is closed first and then
 * removed.
 */
#include "platform/durable_files.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "imaging/exception.h"
#include "imaging/file_stream.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace talvik {

namespace {

namespace fs = std::filesystem;

// Writes are issued in pieces of at most this size, which every system takes
// in one call.
constexpr size_t kWritePiece = size_t{1} << 30;

#if defined(_WIN32)
using Handle = HANDLE;

bool CreateNew(const fs::path& path, Handle& file) {
  file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  return file != INVALID_HANDLE_VALUE;
}

bool WriteAll(Handle file, const uint8_t* bytes, size_t size) {
  while (size > 0) {
    // The size is capped before the cast, since a DWORD has 32 bits and 5 GiB would turn into 1
    // GiB. A 2.5 GiB buffer goes out as 1, 1 and 0.5 GiB when each call takes its whole piece.
    const DWORD piece = static_cast<DWORD>(size < kWritePiece ? size : kWritePiece);
    DWORD written = 0;
    if (!WriteFile(file, bytes, piece, &written, nullptr) || written == 0) return false;
    bytes += written;
    size -= written;
  }
  return true;
}

bool Flush(Handle file) { return FlushFileBuffers(file) != 0; }
bool CloseFile(Handle file) { return CloseHandle(file) != 0; }
// Reads the thread's last error, so it must run right after the failed CreateNew, before another
// call replaces it.
bool NameTakenError() {
  const DWORD error = GetLastError();
  return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}
#else
using Handle = int;

bool CreateNew(const fs::path& path, Handle& file) {
  constexpr mode_t kNewFileMode = 0666;  // narrowed by the process's umask, as any new file
  file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
  return file >= 0;
}

bool WriteAll(Handle file, const uint8_t* bytes, size_t size) {
  while (size > 0) {
    const ssize_t written = write(file, bytes, size < kWritePiece ? size : kWritePiece);
    // A signal that arrives before a byte is written is no failure; the same piece is tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool Flush(Handle file) { return fsync(file) == 0; }
bool CloseFile(Handle file) { return close(file) == 0; }
bool NameTakenError() { return errno == EEXIST; }
#endif

}  // namespace

bool RenameOverReservation(const fs::path& from, const fs::path& reserved) { return RenameReplacing(from, reserved); }

void RemoveFileQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

ReserveOutcome ReserveName(const fs::path& path) {
  Handle file;
  if (!CreateNew(path, file)) return NameTakenError() ? ReserveOutcome::NameTaken : ReserveOutcome::Failed;
  if (!CloseFile(file)) {
    RemoveFileQuietly(path);
    return ReserveOutcome::Failed;
  }
  return ReserveOutcome::Reserved;
}

void CreateFileWithBytes(const fs::path& path, const uint8_t* bytes, size_t size, bool sync,
                         const fs::path& shownName) {
  Handle file;
  if (!CreateNew(path, file)) throw EFCreateError("Unable to create file \"" + PathText(shownName) + "\"");
  bool written = WriteAll(file, bytes, size);
  if (written && sync) written = Flush(file);
  // The close runs even after a failed write, and can itself report a late write error. It has to
  // come before the removal, because on Windows the file was opened without sharing.
  if (!CloseFile(file)) written = false;
  if (!written) {
    RemoveFileQuietly(path);
    throw EWriteError();
  }
}

#if defined(_WIN32)
bool RenameReplacing(const fs::path& from, const fs::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void SyncFolder(const fs::path&) {}
#else
bool RenameReplacing(const fs::path& from, const fs::path& to) { return rename(from.c_str(), to.c_str()) == 0; }

void SyncFolder(const fs::path& folder) {
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) throw EWriteError();
  // The result is settled before close can change errno. EINVAL and EROFS count as success, for
  // file systems that cannot flush a folder or are read-only.
  const bool synced = fsync(descriptor) == 0 || errno == EINVAL || errno == EROFS;
  close(descriptor);
  if (!synced) throw EWriteError();
}
#endif

}  // namespace talvik
