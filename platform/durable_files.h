// Results that appear whole or not at all: a new file written and flushed to
// the storage, a name reserved by an exclusive create and then given to the
// file by a rename over the reservation, and a folder whose entries are
// flushed after a rename. Nothing more is asked of the file system: no hard
// links and no rename that refuses to replace, which FUSE mounts of object
// storage lack.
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

enum class ReserveOutcome {
  Reserved,   // an empty file of the name is now ours
  NameTaken,  // something holds the name; nothing changed
  Failed,     // any other failure; nothing changed
};

// Takes the name for a file to come by creating an empty file of it, which
// must not exist yet: the create itself refuses, so no other process can
// slip a file in between a check and the reservation. Needs nothing of the
// file system but an exclusive create.
ReserveOutcome ReserveName(const std::filesystem::path& path);

// Gives the file the reserved name, replacing the empty file that holds it,
// in one rename: the name holds the empty reservation until it holds the
// whole file. False when the rename fails; nothing changed then.
bool RenameOverReservation(const std::filesystem::path& from, const std::filesystem::path& reserved);

// Gives the file the name, replacing the file that holds it, in one rename:
// the name holds the old file until it holds the new one, and a failure
// leaves both as they were. False when the rename fails.
bool RenameReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes the file when it is there; a failure is not reported (used where a
// file is cleared away and nothing else can be done about it).
void RemoveFileQuietly(const std::filesystem::path& path);

// Flushes the folder's entries (names created, moved or removed) to the
// storage. Systems whose folders keep their entries durable by themselves,
// and file systems that cannot flush a folder, need nothing. Raises
// EWriteError when the flush fails.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace talvik
