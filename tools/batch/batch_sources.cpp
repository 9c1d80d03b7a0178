/*
 * Turns the command line's inputs and then the list's into one stream of items, made one at a time
 * as Next is called. Next first drains the open folder walk, and only then asks NextInput for
 * another input, which InputItem turns into a source, a failure or a new walk. Files from both
 * routes end in SourceItem, where the shard, the guard and the journal decide what becomes of
 * them. The position in the stream lives in unlocked members, so callers must take turns, and a
 * guard hears only of what is found after GuardWith.
 */
#include "tools/batch/batch_sources.h"

#include "imaging/exception.h"
#include "platform/file_names.h"
#include "platform/wildcards.h"
#include "tools/batch/folder_walk.h"
#include "tools/batch/journal.h"
#include "tools/batch/result_names.h"
#include "tools/batch/shard.h"
#include "tools/batch/source_guard.h"

namespace talvik {

namespace {

BatchItem Item(BatchItem::Kind kind, BatchInput input, std::string text) {
  // The item's number stays 0 here; whoever consumes the stream numbers the sources.
  return BatchItem{kind, std::move(input), std::move(text)};
}

// An input that gave no source, known by its name as given.
BatchItem FailureOf(const std::string& input, std::string message) {
  return Item(BatchItem::Kind::Failure, BatchInput{input, input, {}, {}}, std::move(message));
}

constexpr const char* kUnreadableFolder = "Unable to read folder";
constexpr const char* kNoMatch = "No file matches";

std::string FileNameOf(const std::string& path) { return Utf8FromPath(PathFromUtf8(path).filename()); }

}  // namespace

BatchSources::BatchSources(const BatchOptions& options, const Journal* journal)
    : BatchSources(options, journal, options.shard) {}

BatchSources::BatchSources(const BatchOptions& options, const Journal* journal, const std::optional<Shard>& shard)
    : options_(options),
      journal_(journal),
      naming_(std::make_unique<ResultNaming>(options)),
      shard_(shard),
      listDone_(options.listFile.empty()) {
  if (!options.root.empty()) root_.emplace(options.root);
  // Without a shard, a sized list's entries are still split, but their sizes decide nothing.
  if (options.sizedList && shard_) shares_.emplace(shard_->count);
}

// Defined here because the header only declares FolderWalk and ResultNaming, and the unique_ptr
// members need the complete types to delete them.
BatchSources::~BatchSources() = default;

std::optional<BatchItem> BatchSources::Next() {
  for (;;) {
    if (walk_) {
      if (std::optional<WalkedFile> file = walk_->Next()) {
        if (std::optional<BatchItem> item = WalkedItem(*file)) return item;
        // No item means that the file belongs to another shard, so the walk goes on.
        continue;
      }
      if (std::optional<BatchItem> note = EndOfWalk()) return note;
      continue;
    }
    std::optional<ListEntry> input = NextInput();
    if (!input) return std::nullopt;
    // A list's failure is the list's; an argument's (a wildcard that
    // matched nothing) is the argument's.
    if (!input->failure.empty()) return FailureOf(input->path.empty() ? options_.listFile : input->path, input->failure);
    std::optional<uint64_t> sharedTo;
    if (fromList_ && options_.sizedList) {
      std::optional<SizedEntry> sized = SplitSizedEntry(input->path);
      if (!sized) return FailureOf(input->path, "Not an entry of a sized list (SIZE PATH)");
      // Every well-formed entry is put to shares_, also one that another shard will do, as only
      // the answer tells whose it is.
      if (shares_) sharedTo = shares_->Take(sized->bytes);
      input->path = std::move(sized->path);
    }
    if (std::optional<BatchItem> item = InputItem(input->path, sharedTo)) return item;
  }
}

std::optional<ListEntry> BatchSources::NextArgument() {
  if (!expanded_.empty()) {
    ListEntry entry{std::move(expanded_.front()), {}};
    expanded_.pop_front();
    return entry;
  }
  if (nextArgument_ == options_.inputs.size()) return std::nullopt;
  const std::string& argument = options_.inputs[nextArgument_++];
  if (!HasWildcards(argument)) return ListEntry{argument, {}};
  const std::vector<std::string> paths = MatchingPaths(root_ ? root_->PathOf(argument) : argument);
  if (paths.empty()) return ListEntry{argument, kNoMatch};
  expanded_.assign(paths.begin(), paths.end());
  // Goes one level deep at most, since expanded_ now holds a path. A pattern that matched three
  // files gives the first here and the other two on the next two calls.
  return NextArgument();
}

std::optional<ListEntry> BatchSources::NextInput() {
  // Set anew for each input and left alone during a walk, so a folder's files count as coming from
  // wherever the folder was named.
  fromList_ = false;
  if (std::optional<ListEntry> argument = NextArgument()) return argument;
  if (listDone_) return std::nullopt;
  fromList_ = true;
  if (!list_) {
    try {
      list_ = std::make_unique<InputList>(options_.listFile, options_.nullSeparated);
    } catch (const EFOpenError& e) {
      // Keeps a list that can't be opened from being tried again, so its failure is given once.
      // The empty path makes Next report it under the list's name.
      listDone_ = true;
      return ListEntry{{}, e.what()};
    }
  }
  std::optional<ListEntry> entry = list_->Next();
  if (!entry) {
    list_.reset();
    // Without this the next call would open the list again and repeat its entries.
    listDone_ = true;
  }
  return entry;
}

// A file gives its source; a folder starts its walk and gives nothing yet.
std::optional<BatchItem> BatchSources::InputItem(const std::string& input, std::optional<uint64_t> sharedTo) {
  // Standard input has no place below a root or in a folder.
  if (input == kStandardInput && !fromList_) return SourceItem(input, input, {}, sharedTo);
  const std::string path = root_ ? root_->PathOf(input) : input;
  std::string name = path;
  if (root_) {
    std::optional<std::string> rooted = root_->NameOfInput(input);
    if (!rooted) return FailureOf(input, root_->OutsideMessage());
    name = std::move(*rooted);
  }
  if (!IsFolderPath(path)) return SourceItem(path, name, root_ ? FolderOfName(name) : std::string(), sharedTo);
  walk_ = std::make_unique<FolderWalk>(path, options_.recursive, *naming_);
  if (guard_) guard_->TookFolder(path);
  walkedFolder_ = input;
  walkedFolderName_ = name;
  if (!walk_->Opened()) {
    // Next would otherwise take the unopened folder for a walk in progress.
    walk_.reset();
    return FailureOf(input, kUnreadableFolder);
  }
  return std::nullopt;
}

// Below a root, a walked file is named from its folder's name, so that a
// folder reached by another spelling gives its files the same names.
std::optional<BatchItem> BatchSources::WalkedItem(const WalkedFile& file) const {
  // Walked files carry no share, so with a shard they go by name even when a sized list named
  // their folder.
  if (!root_) return SourceItem(file.path, file.path, file.subfolder, std::nullopt);
  const std::string name = NameBelow(walkedFolderName_, file.subfolder, FileNameOf(file.path));
  return SourceItem(file.path, name, FolderOfName(name), std::nullopt);
}

std::optional<BatchItem> BatchSources::SourceItem(const std::string& path, const std::string& name,
                                                  const std::string& subfolder, std::optional<uint64_t> sharedTo) const {
  // Comes before the guard and the journal, so neither is asked about another shard's files. With
  // index 2, an entry shared to 2 stays and one shared to 0 is dropped, whatever its name.
  if (shard_ && !(sharedTo ? *sharedTo == shard_->index : InShard(name, *shard_))) return std::nullopt;
  if (guard_) guard_->TookSource(path);
  if (journal_) {
    // The lookup goes by name, not path, so a source is found again only if it is named as in the
    // earlier run.
    if (std::optional<std::string> result = journal_->DoneResult(name))
      return Item(BatchItem::Kind::DoneBefore, InputOf(path, name, subfolder), std::move(*result));
  }
  return Item(BatchItem::Kind::Source, InputOf(path, name, subfolder), {});
}

// A folder whose walk passed over entries says how many and why.
std::optional<BatchItem> BatchSources::EndOfWalk() {
  // The counts belong to the walk and must be read before it is released.
  const SkipCounts skipped = walk_->Skipped();
  walk_.reset();
  if (skipped.Total() == 0) return std::nullopt;
  return Item(BatchItem::Kind::Note, {}, SkipNote(walkedFolder_, skipped));
}

}  // namespace talvik
