// The sources of a batch as a stream: the inputs named on the command line,
// then those of the list, each folder among them walked as it comes. Only
// the folder being walked and a piece of the list are held, so inputs of any
// count cost the same memory.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "tools/batch/batch_inputs.h"
#include "tools/batch/byte_shares.h"
#include "tools/batch/batch_options.h"
#include "tools/batch/input_list.h"
#include "tools/batch/source_root.h"

namespace talvik {

class FolderWalk;
class Journal;
class ResultNaming;
class SourceGuard;
struct WalkedFile;

struct BatchItem {
  enum class Kind {
    Source,      // a source to resize
    DoneBefore,  // a source an earlier run of the journal has done
    Note,        // a line for the error output, not a failure
    Failure,     // an input that gave no source: input.name and the message
  };
  Kind kind = Kind::Source;
  BatchInput input;
  std::string text;  // DoneBefore: the recorded result; Note: the line; Failure: the message
  size_t number = 0;  // a source's place among the run's sources, from 1
};

class BatchSources {
public:
  // The journal may be null; both must outlive the stream. Walks keep out
  // of the folders the run's results go to, as the options name them.
  BatchSources(const BatchOptions& options, const Journal* journal);
  // The sources of the shard, whatever shard the options give.
  BatchSources(const BatchOptions& options, const Journal* journal, const std::optional<Shard>& shard);

  // Tells the guard every source and folder found (it must outlive the stream).
  void GuardWith(SourceGuard* guard) { guard_ = guard; }
  ~BatchSources();
  BatchSources(const BatchSources&) = delete;
  BatchSources& operator=(const BatchSources&) = delete;

  // The next item; none at the end. Files outside the shard (the run's, or
  // the one given) are passed over without a word: an entry of a sized list
  // goes by its bytes (ByteShares), any other file by its name's hash.
  std::optional<BatchItem> Next();

  // Whether the item Next gave last came from the list (--from).
  bool FromList() const { return fromList_; }

private:
  // The next input named on the command line (its wildcards expanded) or in
  // the list, or a failure of the list; none at the end.
  std::optional<ListEntry> NextInput();
  std::optional<ListEntry> NextArgument();
  // The item of an input: a file's source, or a failure; none for a folder,
  // whose walk it starts. A sized entry comes with the shard its bytes gave it.
  std::optional<BatchItem> InputItem(const std::string& input, std::optional<uint64_t> sharedTo);
  std::optional<BatchItem> WalkedItem(const WalkedFile& file) const;
  std::optional<BatchItem> SourceItem(const std::string& path, const std::string& name, const std::string& subfolder,
                                      std::optional<uint64_t> sharedTo) const;
  std::optional<BatchItem> EndOfWalk();

  const BatchOptions& options_;
  const Journal* journal_;
  std::unique_ptr<ResultNaming> naming_;
  SourceGuard* guard_ = nullptr;
  std::deque<std::string> expanded_;  // the paths a wildcard argument matched, still to come
  std::optional<Shard> shard_;
  std::optional<SourceRoot> root_;
  size_t nextArgument_ = 0;
  bool fromList_ = false;  // the last input came from the list
  std::optional<ByteShares> shares_;
  std::unique_ptr<InputList> list_;
  bool listDone_ = false;
  std::unique_ptr<FolderWalk> walk_;
  std::string walkedFolder_;
  std::string walkedFolderName_;  // with a root: the walked folder's name
};

}  // namespace talvik
