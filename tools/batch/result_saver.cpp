#include "tools/batch/result_saver.h"

#include <system_error>

#include "imaging/exception.h"
#include "imaging/file_stream.h"
#include "platform/durable_files.h"
#include "platform/file_names.h"
#include "road/output_name.h"
#include "tools/batch/source_guard.h"
#include "tools/batch/temporary_names.h"

namespace talvik {

namespace {

namespace fs = std::filesystem;

// Each name taken by another process between the choice of a name and its
// reservation costs one more try; a name is chosen afresh each time.
constexpr int kMaxMoveTries = kLastCollisionNumber + 2;

constexpr const char* kItExists = ": it exists";
constexpr const char* kItIsASource = ": it is a source of this run";

[[noreturn]] void CannotCreate(const fs::path& path, const char* why = "") {
  throw EFCreateError("Unable to create file \"" + PathText(path) + "\"" + why);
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

// The name is chosen first: it is checked to be a plain file name, and it
// is the name a failure reports. A name already taken is judged before
// anything is written where the choice leaves nothing to write.
SavedResult ResultSaver::Save(const std::string& source, const ResultName& name, EncodedResult& result,
                              const SaveChoices& choices) {
  std::error_code ignored;
  fs::create_directories(name.folder, ignored);
  RemoveEarlierRunsFiles(name.folder);
  const bool numbered = choices.onExist == OnExist::Number;
  const fs::path firstChoice = numbered ? ChooseOutputPath(name.folder, name.base, name.extension, name.numbering)
                                        : OutputCandidate(name.folder, name.FileName());
  if (!numbered && choices.onExist != OnExist::Overwrite && OutputNameTaken(firstChoice, firstChoice)) {
    if (choices.onExist == OnExist::Fail) CannotCreate(firstChoice, kItExists);
    return SavedResult{firstChoice, false};
  }
  if (choices.onExist == OnExist::Overwrite && choices.guard != nullptr && choices.guard->Guards(firstChoice))
    CannotCreate(firstChoice, kItIsASource);
  const fs::path temporary =
      name.folder / PathFromUtf8(TemporaryName(runName_, nextTemporary_++, name.extension));
  CreateFileWithBytes(temporary, result.bytes.Memory(), static_cast<size_t>(result.bytes.Size()), journal_ != nullptr,
                      firstChoice);
  try {
    bool dateKept = true;
    if (choices.date) {
      std::error_code error;
      fs::last_write_time(temporary, *choices.date, error);
      dateKept = !error;
    }
    Passed(SaveStep::TemporaryWritten);
    SavedResult saved = choices.onExist == OnExist::Overwrite ? ReplaceIntoPlace(source, temporary, firstChoice)
                                                              : MoveIntoPlace(source, temporary, name, choices);
    saved.dateKept = dateKept;
    return saved;
  } catch (...) {
    RemoveFileQuietly(temporary);
    throw;
  }
}

// The journal names the reservation before it is made, so that a stop at
// any point leaves a line from which the next run can settle it.
SavedResult ResultSaver::MoveIntoPlace(const std::string& source, const fs::path& temporary, const ResultName& name,
                                       const SaveChoices& choices) {
  const bool numbered = choices.onExist == OnExist::Number;
  for (int tries = 0; tries < kMaxMoveTries; ++tries) {
    const fs::path path = numbered ? ChooseOutputPath(name.folder, name.base, name.extension, name.numbering)
                                   : OutputCandidate(name.folder, name.FileName());
    if (journal_) journal_->RecordMoving(source, PathText(path), PathText(temporary));
    Passed(SaveStep::MoveRecorded);
    switch (ReserveName(path)) {
      case ReserveOutcome::Reserved:
        break;
      case ReserveOutcome::NameTaken:
        // Another process took the name meanwhile.
        if (numbered) continue;
        if (journal_) journal_->RecordInterrupted(source);
        if (choices.onExist == OnExist::Fail) CannotCreate(path, kItExists);
        RemoveFileQuietly(temporary);
        return SavedResult{path, false};
      case ReserveOutcome::Failed:
        CannotCreate(path);
    }
    Passed(SaveStep::NameReserved);
    if (!RenameOverReservation(temporary, path)) {
      RemoveFileQuietly(path);
      CannotCreate(path);
    }
    Placed(source, name.folder, path);
    return SavedResult{path};
  }
  CannotCreate(name.folder / PathFromUtf8(name.FileName()));
}

// Over a file that holds the name, in one rename: the name holds the old
// file until it holds the whole result. Whatever fails, the old file stays.
SavedResult ResultSaver::ReplaceIntoPlace(const std::string& source, const fs::path& temporary, const fs::path& path) {
  std::error_code error;
  const bool existed = fs::exists(fs::symlink_status(path, error));
  if (journal_) journal_->RecordMoving(source, PathText(path), PathText(temporary));
  Passed(SaveStep::MoveRecorded);
  if (!RenameReplacing(temporary, path)) CannotCreate(path);
  Placed(source, path.parent_path(), path);
  SavedResult saved{path};
  saved.replaced = existed;
  return saved;
}

void ResultSaver::Placed(const std::string& source, const fs::path& folder, const fs::path& path) {
  Passed(SaveStep::Renamed);
  if (!journal_) return;
  SyncFolder(folder);
  Passed(SaveStep::FolderSynced);
  journal_->RecordDone(source, PathText(path));
  Passed(SaveStep::DoneRecorded);
}

void ResultSaver::Passed(SaveStep step) const {
  if (observer_) observer_(step);
}

void ResultSaver::RecordFailure(const std::string& source, const std::string& message) {
  if (journal_) journal_->RecordFailed(source, message);
}

}  // namespace talvik
