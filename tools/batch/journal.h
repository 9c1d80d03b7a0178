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

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/locked_append_file.h"
#include "tools/batch/done_sources.h"
#include "tools/batch/journal_line.h"

namespace talvik {

// What a run records of itself in its journal: its shard and the options
// that decide its results (JournalSettings), and whether it may start the
// journal afresh when those differ from the journal's.
struct RunSettingsCheck {
  std::string settings;
  bool startAfresh = false;
};

// What a run did, recorded when it has gone through all its sources.
struct RunCounts {
  size_t ok = 0;
  size_t failed = 0;   // sources, and inputs that gave none (a list or folder that cannot be read)
  size_t skipped = 0;  // done by an earlier run
};

// "ok N failed N skipped N", and back; none when the text is not that.
std::string RunCountsText(const RunCounts& counts);
std::optional<RunCounts> ParseRunCounts(const std::string& text);

class Journal {
public:
  // Opens the journal (creating it when missing) and locks it; reads what
  // earlier runs recorded; settles the moves a stopped run left (a result in
  // place is recorded done; an unmoved temporary file and an empty
  // reservation are removed). Sources done count only under the settings
  // recorded last: a journal whose settings differ from the check's is
  // refused with EOtherSettings before anything is written to it, or with
  // startAfresh taken as done by nothing. Raises EFOpenError, EFileInUse
  // when another run holds the journal, EStreamError "File "<path>" is not a
  // journal: line N is longer than 1048576 bytes" for a line past
  // kMaxJournalLineBytes, and EReadError or EWriteError.
  explicit Journal(const std::filesystem::path& path, const std::optional<RunSettingsCheck>& check = std::nullopt);

  // Records that this run starts, with its name and its settings.
  void Begin();

  // The result recorded for a source done by an earlier run; none when the
  // source is not done.
  std::optional<std::string> DoneResult(const std::string& source) const;

  // The count of sources done, and the memory that holds them.
  size_t DoneCount() const { return done_.Count(); }
  size_t DoneHeldBytes() const { return done_.HeldBytes(); }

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
  // The run has gone through all its sources.
  void RecordEnd(const RunCounts& counts);

private:
  struct Move {
    std::string result;
    std::string temporary;
  };

  void Read(const std::filesystem::path& path);
  void Take(JournalLine line);
  void SettleMoves();
  void Append(const JournalLine& line);

  std::unique_ptr<LockedAppendFile> file_;
  DoneSources done_;
  std::unordered_map<std::string, Move> moving_;  // sources whose last line says "moving"
  std::set<std::string> earlierRuns_;
  std::optional<std::string> recordedSettings_;   // the settings of the journal's last run that had any
  std::optional<std::string> settings_;           // this run's
  std::string runName_;
  bool endsMidLine_ = false;
};

}  // namespace talvik
