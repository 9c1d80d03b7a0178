/*
 * Merges arguments, list entries and the files of folders into one stream of items. Next resumes
 * where the last call stopped: an open walk is drained first, then its note is given, and then
 * NextInput supplies the next path. The position is kept in members without a lock, so callers on
 * several threads must take turns.
 */
#include "tools/batch/batch_sources.h"

#include "imaging/exception.h"
#include "platform/file_names.h"
#include "tools/batch/folder_walk.h"
#include "tools/batch/journal.h"
#include "tools/batch/shard.h"

namespace talvik {

namespace {

BatchItem Item(BatchItem::Kind kind, BatchInput input, std::string text) {
  return BatchItem{kind, std::move(input), std::move(text)};
}

constexpr const char* kUnreadableFolder = "Unable to read folder";

}  // namespace

// Without a list file the list counts as done from the start.
BatchSources::BatchSources(const BatchOptions& options, const Journal* journal)
    : options_(options), journal_(journal), listDone_(options.listFile.empty()) {}

// Defined here, where FolderWalk is a complete type, as its unique_ptr needs.
BatchSources::~BatchSources() = default;

std::optional<BatchItem> BatchSources::Next() {
  for (;;) {
    if (walk_) {
      if (std::optional<WalkedFile> file = walk_->Next()) {
        if (std::optional<BatchItem> item = SourceItem(file->path, file->subfolder)) return item;
        // No item means the file is outside the shard; returning that would end the whole stream.
        continue;
      }
      if (std::optional<BatchItem> note = EndOfWalk()) return note;
      continue;
    }
    std::optional<ListEntry> input = NextInput();
    if (!input) return std::nullopt;
    if (!input->failure.empty()) return Item(BatchItem::Kind::Failure, {options_.listFile, {}, {}}, input->failure);
    if (IsFolderPath(input->path)) {
      walk_ = std::make_unique<FolderWalk>(input->path, options_.recursive, PathFromUtf8(options_.outputFolder));
      // Kept for the note, which is written after the walk is gone.
      walkedFolder_ = input->path;
      if (!walk_->Opened()) {
        walk_.reset();
        return Item(BatchItem::Kind::Failure, {input->path, {}, {}}, kUnreadableFolder);
      }
      continue;
    }
    if (std::optional<BatchItem> item = SourceItem(input->path, {})) return item;
  }
}

std::optional<ListEntry> BatchSources::NextInput() {
  if (nextArgument_ < options_.inputs.size()) return ListEntry{options_.inputs[nextArgument_++], {}};
  if (listDone_) return std::nullopt;
  // Opened once the arguments are used up, so a list that cannot be opened is reported after their
  // sources.
  if (!list_) {
    try {
      list_ = std::make_unique<InputList>(options_.listFile, options_.nullSeparated);
    } catch (const EFOpenError& e) {
      listDone_ = true;
      return ListEntry{{}, e.what()};
    }
  }
  std::optional<ListEntry> entry = list_->Next();
  if (!entry) {
    list_.reset();
    // Without this the next call would open the list again.
    listDone_ = true;
  }
  return entry;
}

std::optional<BatchItem> BatchSources::SourceItem(const std::string& path, const std::string& subfolder) const {
  // Tested before the journal, so sources of other shards are not reported as done before.
  if (options_.shard && !InShard(path, *options_.shard)) return std::nullopt;
  if (journal_) {
    // Finds what earlier runs did; records made during this run do not change it, so a path given
    // twice is processed twice.
    if (const std::string* result = journal_->DoneResult(path))
      return Item(BatchItem::Kind::DoneBefore, InputOf(path, subfolder), *result);
  }
  return Item(BatchItem::Kind::Source, InputOf(path, subfolder), {});
}

// A folder whose walk passed over entries says how many and why.
std::optional<BatchItem> BatchSources::EndOfWalk() {
  // A copy, since the counts belong to the walk that the next line destroys.
  const SkipCounts skipped = walk_->Skipped();
  walk_.reset();
  if (skipped.Total() == 0) return std::nullopt;
  return Item(BatchItem::Kind::Note, {}, SkipNote(walkedFolder_, skipped));
}

}  // namespace talvik
