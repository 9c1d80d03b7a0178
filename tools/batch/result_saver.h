// Saving a batch's results: each is written whole under a temporary name in
// its output folder and then moved to the first free numbered name without
// replacing anything, so that a run stopped at any moment leaves no result
// half-written under a real name. With a journal, each move is recorded
// before and after it and flushed to the storage.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "road/encoded_result.h"
#include "tools/batch/journal.h"

namespace talvik {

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

private:
  std::filesystem::path FolderFor(const std::string& subfolder);
  void RemoveEarlierRunsFiles(const std::filesystem::path& folder);
  std::filesystem::path MoveIntoPlace(const std::string& source, const std::filesystem::path& temporary,
                                      const std::filesystem::path& folder, EncodedResult& result);

  std::filesystem::path outputFolder_;
  Journal* journal_;
  std::string runName_;
  uint64_t nextTemporary_ = 0;
  std::set<std::string> preparedFolders_;
};

}  // namespace talvik
