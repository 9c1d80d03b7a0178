#include "tools/batch/result_saver.h"

#include <system_error>

#include "imaging/exception.h"
#include "imaging/file_stream.h"
#include "platform/durable_files.h"
#include "platform/file_names.h"
#include "road/output_name.h"
#include "tools/batch/temporary_names.h"

namespace talvik {

namespace {

namespace fs = std::filesystem;

// Each name taken by another process between the choice of a name and its
// reservation costs one more try; a name is chosen afresh each time.
constexpr int kMaxMoveTries = kLastCollisionNumber + 2;

[[noreturn]] void CannotCreate(const fs::path& path) {
  throw EFCreateError("Unable to create file \"" + PathText(path) + "\"");
}

}  // namespace

// The output folder is cleared of earlier runs' temporary files at once,
// even when this run has nothing left to write there.
ResultSaver::ResultSaver(fs::path outputFolder, Journal* journal)
    : outputFolder_(std::move(outputFolder)),
      journal_(journal),
      runName_(journal ? journal->RunName() : NewRunName()) {
  RemoveEarlierRunsFiles(outputFolder_);
}

fs::path ResultSaver::FolderFor(const std::string& subfolder) {
  if (subfolder.empty()) return outputFolder_;
  const fs::path folder = outputFolder_ / PathFromUtf8(subfolder);
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  return folder;
}

// Temporary files that earlier runs of this journal left in the folder are
// removed before this run first writes there: those runs have ended, since
// this one holds the journal.
void ResultSaver::RemoveEarlierRunsFiles(const fs::path& folder) {
  if (journal_ == nullptr || !preparedFolders_.insert(Utf8FromPath(folder)).second) return;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::optional<std::string> run = RunOfTemporaryName(Utf8FromPath(it->path().filename()));
    if (run && journal_->IsEarlierRun(*run)) RemoveFileQuietly(it->path());
  }
}

fs::path ResultSaver::Save(const std::string& source, const std::string& subfolder, EncodedResult& result) {
  const fs::path folder = FolderFor(subfolder);
  RemoveEarlierRunsFiles(folder);
  // The name is chosen first: it is checked to lie in the folder, and it is
  // the name a failure reports.
  const fs::path firstChoice = ChooseOutputPath(folder, result.baseName, result.extension);
  const fs::path temporary = folder / PathFromUtf8(TemporaryName(runName_, nextTemporary_++, result.extension));
  CreateFileWithBytes(temporary, result.bytes.Memory(), static_cast<size_t>(result.bytes.Size()), journal_ != nullptr,
                      firstChoice);
  try {
    Passed(SaveStep::TemporaryWritten);
    return MoveIntoPlace(source, temporary, folder, result);
  } catch (...) {
    RemoveFileQuietly(temporary);
    throw;
  }
}

// The journal names the reservation before it is made, so that a stop at
// any point leaves a line from which the next run can settle it.
fs::path ResultSaver::MoveIntoPlace(const std::string& source, const fs::path& temporary, const fs::path& folder,
                                    EncodedResult& result) {
  for (int tries = 0; tries < kMaxMoveTries; ++tries) {
    const fs::path path = ChooseOutputPath(folder, result.baseName, result.extension);
    if (journal_) journal_->RecordMoving(source, PathText(path), PathText(temporary));
    Passed(SaveStep::MoveRecorded);
    switch (ReserveName(path)) {
      case ReserveOutcome::Reserved:
        break;
      case ReserveOutcome::NameTaken:
        continue;
      case ReserveOutcome::Failed:
        CannotCreate(path);
    }
    Passed(SaveStep::NameReserved);
    if (!RenameOverReservation(temporary, path)) {
      RemoveFileQuietly(path);
      CannotCreate(path);
    }
    Passed(SaveStep::Renamed);
    if (journal_) {
      SyncFolder(folder);
      Passed(SaveStep::FolderSynced);
      journal_->RecordDone(source, PathText(path));
      Passed(SaveStep::DoneRecorded);
    }
    return path;
  }
  CannotCreate(folder / PathFromUtf8(result.baseName + "." + result.extension));
}

void ResultSaver::Passed(SaveStep step) const {
  if (observer_) observer_(step);
}

void ResultSaver::RecordFailure(const std::string& source, const std::string& message) {
  if (journal_) journal_->RecordFailed(source, message);
}

}  // namespace talvik
