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
#include <set>
#include <string>

#include "road/encoded_result.h"
#include "tools/batch/journal.h"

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

class ResultSaver {
public:
  // The journal may be null; it must outlive the saver.
  ResultSaver(std::filesystem::path outputFolder, Journal* journal);

  // Saves the result of the source into the output folder, or into the
  // subfolder of it (created when missing), and answers the path written.
  // Raises with the message of the failure; nothing is left behind then.
  std::filesystem::path Save(const std::string& source, const std::string& subfolder, EncodedResult& result);

  // Records a source that failed (with a journal; nothing otherwise).
  void RecordFailure(const std::string& source, const std::string& message);

  // Called after each step of every save, so that a test can stop a run
  // between any two of them.
  void ObserveSteps(std::function<void(SaveStep)> observer) { observer_ = std::move(observer); }

private:
  std::filesystem::path FolderFor(const std::string& subfolder);
  void RemoveEarlierRunsFiles(const std::filesystem::path& folder);
  std::filesystem::path MoveIntoPlace(const std::string& source, const std::filesystem::path& temporary,
                                      const std::filesystem::path& folder, EncodedResult& result);
  void Passed(SaveStep step) const;

  std::filesystem::path outputFolder_;
  Journal* journal_;
  std::string runName_;
  uint64_t nextTemporary_ = 0;
  std::set<std::string> preparedFolders_;
  std::function<void(SaveStep)> observer_;
};

}  // namespace talvik
