/*
 * Walks a folder, and its subfolders if asked, handing out one picture file at a time. The open
 * folders form a stack: Next reads from the top one, pushes a subfolder when it enters it and pops
 * a folder at its end, so a subfolder's files come before the rest of its parent's. What is passed
 * over is counted by reason for SkipNote, except temporary names, which are dropped uncounted.
 */
#include "tools/batch/folder_walk.h"

#include <system_error>

#include "platform/file_names.h"
#include "platform/file_search.h"
#include "tools/batch/known_picture.h"
#include "tools/batch/result_names.h"
#include "tools/batch/temporary_names.h"

namespace talvik {

namespace {

namespace fs = std::filesystem;

struct FolderEntry {
  std::string name;
  bool folder = false;  // a folder, or a link to one
  bool link = false;
};

// is_directory follows links, so a link to a folder gets both flags and a link to a file neither.
// If the type cannot be determined, the entry is treated as a file and left to the picture check.
FolderEntry EntryOf(const fs::directory_entry& entry) {
  std::error_code error;
  FolderEntry result{Utf8FromPath(entry.path().filename())};
  result.folder = entry.is_directory(error);
  result.link = result.folder && entry.is_symlink(error);
  return result;
}

// Compares the folders themselves, not their spelling. An error, such as a folder that does not
// exist, counts as different.
bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error);
}

void AppendCount(std::string& text, size_t count, const char* what) {
  if (count == 0) return;
  // An opening bracket at the end means this is the first reason, which takes no comma. Counts of
  // 3 and 1 read "(3 ..., 1 ...".
  if (text.back() != '(') text += ", ";
  text += std::to_string(count) + " " + what;
}

}  // namespace

std::string SkipNote(const std::string& folder, const SkipCounts& counts) {
  const size_t total = counts.Total();
  std::string note = folder + ": skipped " + std::to_string(total) + (total == 1 ? " entry (" : " entries (");
  AppendCount(note, counts.unknownType, "not a picture of a known type");
  AppendCount(note, counts.subfolders, "subfolder without --recursive");
  AppendCount(note, counts.linkedFolders, "link to a folder, not followed");
  AppendCount(note, counts.outputFolders, "the output folder");
  AppendCount(note, counts.unreadable, "cannot be read");
  return note + ")";
}

// One folder of the walk: its entries in the order the system lists them,
// read as the walk goes or, for a folder its own results go into, all at once
// when it is entered.
class FolderWalk::Level {
public:
  Level(std::string prefix, std::string subfolder) : prefix(std::move(prefix)), subfolder(std::move(subfolder)) {}

  bool Open(bool listWhole) {
    std::error_code error;
    iterator_ = fs::directory_iterator(PathFromUtf8(prefix), error);
    if (error) return false;
    // Listing the folder before its first file is handed out keeps results written into it during
    // the run from turning up as sources.
    if (listWhole) {
      while (std::optional<FolderEntry> entry = ReadNext()) listed_.push_back(std::move(*entry));
      listedWhole_ = true;
    }
    return true;
  }

  // The next entry; none at the end or when reading fails (failed() tells).
  std::optional<FolderEntry> Next() {
    if (!listedWhole_) return ReadNext();
    if (nextListed_ == listed_.size()) return std::nullopt;
    return std::move(listed_[nextListed_++]);
  }

  bool failed() const { return failed_; }

  const std::string prefix;     // the folder and a separator
  const std::string subfolder;  // relative to the walked folder

private:
  std::optional<FolderEntry> ReadNext() {
    if (failed_ || iterator_ == fs::directory_iterator()) return std::nullopt;
    // Copied before the increment, which moves the iterator off this entry.
    FolderEntry entry = EntryOf(*iterator_);
    std::error_code error;
    iterator_.increment(error);
    if (error) {
      // The entry already read is still returned; the following call then gives none, and failed()
      // tells this from a normal end.
      failed_ = true;
      iterator_ = fs::directory_iterator();
    }
    return entry;
  }

  fs::directory_iterator iterator_;
  std::vector<FolderEntry> listed_;
  size_t nextListed_ = 0;
  bool listedWhole_ = false;
  bool failed_ = false;
};

FolderWalk::FolderWalk(std::string folder, bool recursive, const ResultNaming& naming)
    : recursive_(recursive), naming_(naming) {
  // If this fails the stack stays empty, so Next gives none and nothing is counted as skipped.
  opened_ = !folder.empty() && Enter(folder, "");
}

FolderWalk::~FolderWalk() = default;

bool FolderWalk::Enter(const std::string& folder, const std::string& subfolder) {
  auto level = std::make_unique<Level>(FolderPrefix(folder), subfolder);
  const std::optional<fs::path> resultsGoTo = naming_.FolderFor(subfolder);
  // No single results folder is known when FolderFor gives none, so the folder is listed whole
  // then too. A level is pushed only once it is open.
  if (!level->Open(!resultsGoTo || SameFolder(PathFromUtf8(level->prefix), *resultsGoTo))) return false;
  levels_.push_back(std::move(level));
  return true;
}

std::optional<WalkedFile> FolderWalk::Next() {
  while (!levels_.empty()) {
    Level& level = *levels_.back();
    std::optional<FolderEntry> entry = level.Next();
    if (!entry) {
      if (level.failed()) ++skipped_.unreadable;
      levels_.pop_back();
      continue;
    }
    // Tested before the type, so a folder with such a name is not entered either.
    if (IsTemporaryName(entry->name)) continue;
    std::string path = level.prefix + entry->name;
    if (!entry->folder) {
      switch (CheckKnownPicture(path)) {
        case PictureCheck::Known: return WalkedFile{std::move(path), level.subfolder};
        case PictureCheck::UnknownType: ++skipped_.unknownType; break;
        case PictureCheck::Unreadable: ++skipped_.unreadable; break;
      }
    } else if (!recursive_) {
      ++skipped_.subfolders;
    } else if (entry->link) {
      ++skipped_.linkedFolders;
    } else if (SameFolder(PathFromUtf8(path), naming_.TopFolder())) {
      ++skipped_.outputFolders;
    } else {
      // Directly below the walked folder there is no leading separator: "a", and then "b" inside
      // it, gives "a", a separator and "b".
      const std::string subfolder =
          level.subfolder.empty() ? entry->name : level.subfolder + NativeSeparator() + entry->name;
      if (!Enter(path, subfolder)) ++skipped_.unreadable;
    }
  }
  return std::nullopt;
}

}  // namespace talvik
