/*
 * Writes new files whole and renames them without replacing anything, on Win32 or POSIX calls.
 * CreateNew, WriteAll, Flush and CloseFile hide the system, so CreateFileWithBytes is written
 * once, while the moves and folder flushes have a version for each system. Creating and flushing
 * report failure by exceptions; a move answers a MoveOutcome that the caller has to check. For a
 * result that outlasts a power cut, the order is: create with sync set, move, then SyncFolder on
 * the folder that got the name, since fsync on a file need not cover its folder entry.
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
    const DWORD piece = static_cast<DWORD>(size < kWritePiece ? size : kWritePiece);
    DWORD written = 0;
    // A call that succeeds but takes nothing counts as a failure; without that test the loop would
    // never end.
    if (!WriteFile(file, bytes, piece, &written, nullptr) || written == 0) return false;
    bytes += written;
    size -= written;
  }
  return true;
}

bool Flush(Handle file) { return FlushFileBuffers(file) != 0; }
bool CloseFile(Handle file) { return CloseHandle(file) != 0; }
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
    // A signal that arrives before any byte is taken is no failure: bytes and size are unchanged,
    // so the same piece is tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool Flush(Handle file) { return fsync(file) == 0; }
bool CloseFile(Handle file) { return close(file) == 0; }
#endif

}  // namespace

void RemoveFileQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

void CreateFileWithBytes(const fs::path& path, const uint8_t* bytes, size_t size, bool sync,
                         const fs::path& shownName) {
  Handle file;
  // Nothing is removed on this path: the name may belong to a file that was there before.
  if (!CreateNew(path, file)) throw EFCreateError("Unable to create file \"" + PathText(shownName) + "\"");
  bool written = WriteAll(file, bytes, size);
  if (written && sync) written = Flush(file);
  // The file is closed even after a failed write, and before the removal below, because Windows
  // does not delete a file held open without sharing. A failing close counts as a failed write, as
  // some file systems report late write errors there.
  if (!CloseFile(file)) written = false;
  if (!written) {
    RemoveFileQuietly(path);
    throw EWriteError();
  }
}

#if defined(_WIN32)
MoveOutcome MoveWithoutReplacing(const fs::path& from, const fs::path& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return MoveOutcome::Moved;
  const DWORD error = GetLastError();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return MoveOutcome::NameTaken;
  return MoveOutcome::Failed;
}

void SyncFolder(const fs::path&) {}
#else
namespace {

MoveOutcome OutcomeOfError(int error) {
  if (error == EEXIST) return MoveOutcome::NameTaken;
  // These errors say that the call or its flag is not supported here, so MoveWithoutReplacing can
  // go on from renameat2 to link; from link they become the final answer.
  if (error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL) return MoveOutcome::Unsupported;
  return MoveOutcome::Failed;
}

MoveOutcome LinkAndUnlink(const fs::path& from, const fs::path& to) {
  if (link(from.c_str(), to.c_str()) != 0) return OutcomeOfError(errno);
  // The file is in place under its new name; an old name that stays behind
  // is recognised by the journal's recovery as the same file.
  unlink(from.c_str());
  return MoveOutcome::Moved;
}

}  // namespace

MoveOutcome MoveWithoutReplacing(const fs::path& from, const fs::path& to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return MoveOutcome::Moved;
  const MoveOutcome outcome = OutcomeOfError(errno);
  if (outcome != MoveOutcome::Unsupported) return outcome;
#endif
  return LinkAndUnlink(from, to);
}

void SyncFolder(const fs::path& folder) {
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) throw EWriteError();
  // The error number is read before close, which may overwrite it.
  const bool synced = fsync(descriptor) == 0 || errno == EINVAL || errno == EROFS;
  close(descriptor);
  if (!synced) throw EWriteError();
}
#endif

}  // namespace talvik
