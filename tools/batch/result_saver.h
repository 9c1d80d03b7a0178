// Saving a batch's results: each is written whole under a temporary name in
// its output folder, the first free numbered name is reserved with an empty
// file made by an exclusive create, and the temporary file is renamed over
// that reservation. So a run stopped at any moment leaves under a real name
// either a whole result or an empty reservation, on any file system that
// can create exclusively and rename (hard links are not needed). With a
// journal, each reservation is recorded before it is made and the result
// after it is in place, both flushed to the storage; the journal's next run
// removes the empty reservations and temporary files a stopped run left.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "road/encoded_result.h"
#include "tools/batch/journal.h"
#include "tools/batch/result_names.h"

namespace talvik {

// The steps of one save, in their order.
enum class SaveStep {
  TemporaryWritten,  // the result is whole (and flushed) under its temporary name
  MoveRecorded,      // the journal names the result's name and temporary file
  NameReserved,      // an empty file holds the result's name
  Renamed,           // the result holds its name
  FolderSynced,      // the name is flushed to the storage
  DoneRecorded,      // the journal records the source done
};

class SourceGuard;

// How one result is saved besides its bytes.
struct SaveChoices {
  OnExist onExist = OnExist::Number;
  // The modification time the result is given; none: the time it is written.
  std::optional<std::filesystem::file_time_type> date;
  // With Overwrite: the files that are never replaced; null for none.
  const SourceGuard* guard = nullptr;
};

struct SavedResult {
  std::filesystem::path path;
  bool written = true;     // false: skipped, as the name is taken (OnExist::Skip)
  bool replaced = false;   // it replaced a file of its name (OnExist::Overwrite)
  bool dateKept = true;    // false: the date asked could not be set
};

class ResultSaver {
public:
  // The journal may be null; it must outlive the saver. The output folder is
  // the one every result goes into or below.
  ResultSaver(std::filesystem::path outputFolder, Journal* journal);

  // Saves the result of the source under its name (its folder created when
  // missing), and answers where. A taken name is numbered, replaced (in one
  // rename), skipped or refused, as the choices say: Fail raises
  // EFCreateError "Unable to create file "<path>": it exists", and
  // Overwrite "...: it is a source of this run" for a guarded file. Raises
  // with the message of any failure; nothing is left behind then.
  SavedResult Save(const std::string& source, const ResultName& name, EncodedResult& result,
                   const SaveChoices& choices = {});

  // Records a source that failed (with a journal; nothing otherwise).
  void RecordFailure(const std::string& source, const std::string& message);

  // Called after each step of every save, so that a test can stop a run
  // between any two of them.
  void ObserveSteps(std::function<void(SaveStep)> observer) { observer_ = std::move(observer); }

private:
  void RemoveEarlierRunsFiles(const std::filesystem::path& folder);
  SavedResult MoveIntoPlace(const std::string& source, const std::filesystem::path& temporary,
                            const ResultName& name, const SaveChoices& choices);
  SavedResult ReplaceIntoPlace(const std::string& source, const std::filesystem::path& temporary,
                               const std::filesystem::path& path);
  void Placed(const std::string& source, const std::filesystem::path& folder, const std::filesystem::path& path);
  void Passed(SaveStep step) const;

  std::filesystem::path outputFolder_;
  Journal* journal_;
  std::string runName_;
  uint64_t nextTemporary_ = 0;
  std::set<std::string> preparedFolders_;
  std::function<void(SaveStep)> observer_;
};

}  // namespace talvik
