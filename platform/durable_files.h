// Results that appear whole or not at all: a new file written and flushed to
// the storage, a move to a name that never replaces what holds it, and a
// folder whose entries are flushed after a move.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace talvik {

// Creates a file that must not exist yet, writes the bytes and, when sync is
// set, flushes them to the storage before closing. Raises EFCreateError
// "Unable to create file "<shownName>"" when the file cannot be created, and
// EWriteError when writing or flushing fails, after removing the new file.
void CreateFileWithBytes(const std::filesystem::path& path, const uint8_t* bytes, size_t size, bool sync,
                         const std::filesystem::path& shownName);

enum class MoveOutcome {
  Moved,        // the file now has the new name only
  NameTaken,    // something holds the new name; nothing changed
  Unsupported,  // the file system cannot move without replacing; nothing changed
  Failed,       // any other failure; nothing changed
};

// Gives the file a new name in the same file system, failing when the new
// name is taken: the move itself refuses, so no other process can slip a
// file in between a check and the move. Where the system has no such rename
// the file is linked under the new name and the old name removed; a stop
// between the two leaves both names on one file.
MoveOutcome MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes the file when it is there; a failure is not reported (used where a
// file is cleared away and nothing else can be done about it).
void RemoveFileQuietly(const std::filesystem::path& path);

// Flushes the folder's entries (names created, moved or removed) to the
// storage. Systems whose folders keep their entries durable by themselves,
// and file systems that cannot flush a folder, need nothing. Raises
// EWriteError when the flush fails.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace talvik
