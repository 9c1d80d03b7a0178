// A run's record of its finished sources, kept so that a run stopped at any
// moment and started again writes every result exactly once.
//
// One run at a time owns a journal: it is locked while the run lasts. Each
// line is appended in one write and flushed to the storage before the run
// goes on. A result's name is reserved, and its temporary file renamed over
// the reservation, only after a "moving" line names both, and an "ok" line
// follows once the rename is flushed; so a run that finds a "moving" line
// last for a source can tell from the files whether the rename happened.
#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/locked_append_file.h"
#include "tools/batch/journal_line.h"

namespace talvik {

class Journal {
public:
  // Opens the journal (creating it when missing) and locks it; reads what
  // earlier runs recorded; settles the moves a stopped run left (a result in
  // place is recorded done; an unmoved temporary file and an empty
  // reservation are removed); records this run's name. Raises EFOpenError,
  // EFileInUse when another run holds the journal, EStreamError "File
  // "<path>" is not a journal: line N is longer than 1048576 bytes" for a
  // line past kMaxJournalLineBytes, and EReadError or EWriteError.
  explicit Journal(const std::filesystem::path& path);

  // The result recorded for a source done by an earlier run; null when the
  // source is not done.
  const std::string* DoneResult(const std::string& source) const;

  // The name this run gives its temporary files.
  const std::string& RunName() const { return runName_; }
  // Whether temporary files of the run's name were made by an earlier run of
  // this journal (and so belong to a run that has ended).
  bool IsEarlierRun(const std::string& run) const { return earlierRuns_.count(run) != 0; }

  void RecordMoving(const std::string& source, const std::string& result, const std::string& temporary);
  void RecordDone(const std::string& source, const std::string& result);
  void RecordFailed(const std::string& source, const std::string& message);
  // The move announced last for the source is not going to happen.
  void RecordInterrupted(const std::string& source);

private:
  struct Entry {
    std::string result;
    std::string temporary;  // set while the last line of the source says "moving"
  };

  void Read(const std::filesystem::path& path);
  void Take(JournalLine line);
  void SettleMoves();
  void Append(const JournalLine& line);

  std::unique_ptr<LockedAppendFile> file_;
  std::unordered_map<std::string, Entry> entries_;
  std::set<std::string> earlierRuns_;
  std::string runName_;
  bool endsMidLine_ = false;
};

}  // namespace talvik
