#include "tools/batch/journal.h"

#include <system_error>
#include <vector>

#include "imaging/exception.h"
#include "imaging/file_stream.h"
#include "platform/durable_files.h"
#include "platform/file_names.h"
#include "tools/batch/temporary_names.h"

namespace talvik {

namespace {

namespace fs = std::filesystem;

constexpr size_t kReadPiece = size_t{64} << 10;

bool Exists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(PathFromUtf8(path), error));
}

// A regular file of at least one byte: a result, never a reservation.
bool HoldsBytes(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(PathFromUtf8(path), error);
  if (error || !fs::is_regular_file(status)) return false;
  const uintmax_t size = fs::file_size(PathFromUtf8(path), error);
  return !error && size > 0;
}

// A reservation that was never filled; a file with bytes is someone's and stays.
void RemoveIfEmpty(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(PathFromUtf8(path), error);
  if (error || !fs::is_regular_file(status) || fs::file_size(PathFromUtf8(path), error) != 0 || error) return;
  RemoveFileQuietly(PathFromUtf8(path));
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return fs::equivalent(PathFromUtf8(a), PathFromUtf8(b), error);
}

[[noreturn]] void RaiseLineTooLong(const fs::path& path, uint64_t lineNumber) {
  throw EStreamError("File \"" + PathText(path) + "\" is not a journal: line " + std::to_string(lineNumber) +
                     " is longer than " + std::to_string(kMaxJournalLineBytes) + " bytes");
}

}  // namespace

Journal::Journal(const fs::path& path) : file_(std::make_unique<LockedAppendFile>(path)) {
  Read(path);
  // A line cut short by a stop is left as it is; new lines start on a line of their own.
  if (endsMidLine_) file_->Append("\n", false);
  SettleMoves();
  runName_ = NewRunName();
  Append({{}, {}, std::string(kJournalRun), runName_});
}

const std::string* Journal::DoneResult(const std::string& source) const {
  const auto found = entries_.find(source);
  return found == entries_.end() ? nullptr : &found->second.result;
}

void Journal::RecordMoving(const std::string& source, const std::string& result, const std::string& temporary) {
  Append({source, result, std::string(kJournalMoving), temporary});
}

void Journal::RecordDone(const std::string& source, const std::string& result) {
  Append({source, result, std::string(kJournalOk), {}});
}

void Journal::RecordFailed(const std::string& source, const std::string& message) {
  Append({source, {}, std::string(kJournalFailed), message});
}

void Journal::RecordInterrupted(const std::string& source) {
  Append({source, {}, std::string(kJournalInterrupted), {}});
}

void Journal::Read(const fs::path& path) {
  std::vector<char> piece(kReadPiece);
  std::string line;
  uint64_t offset = 0;
  uint64_t lineNumber = 1;
  while (const size_t got = file_->ReadAt(offset, piece.data(), piece.size())) {
    offset += got;
    for (size_t i = 0; i < got; ++i) {
      if (piece[i] != '\n') {
        line += piece[i];
        // The line feed would come past the bound.
        if (line.size() >= kMaxJournalLineBytes) RaiseLineTooLong(path, lineNumber);
        continue;
      }
      if (std::optional<JournalLine> parsed = ParseJournalLine(line)) Take(std::move(*parsed));
      line.clear();
      ++lineNumber;
    }
  }
  endsMidLine_ = !line.empty();
}

// An "ok" line makes a source done for good; a later "moving" line, or the
// end of one, concerns only sources that are not done.
void Journal::Take(JournalLine line) {
  if (line.status == kJournalRun) {
    earlierRuns_.insert(std::move(line.detail));
    return;
  }
  const auto found = entries_.find(line.source);
  if (found != entries_.end() && found->second.temporary.empty()) return;
  if (line.status == kJournalOk) {
    entries_[line.source] = Entry{std::move(line.result), {}};
  } else if (line.status == kJournalMoving && !line.detail.empty()) {
    entries_[line.source] = Entry{std::move(line.result), std::move(line.detail)};
  } else if (found != entries_.end()) {
    entries_.erase(found);
  }
}

// A source whose last line says "moving" was stopped around the reservation
// of its name or the rename of its temporary file over it. Its temporary
// file can only have gone by that rename (only runs of this journal make or
// remove files of its runs' names, one at a time, and a run records a
// failure before it removes one), so a missing temporary file and a result
// that is not empty mean the rename happened; a result that is the
// temporary file under a second name was linked there by an earlier
// version. Anything else is undone: the temporary file and an empty
// reservation are removed, and the source is done again.
void Journal::SettleMoves() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& entry = it->second;
    if (entry.temporary.empty()) {
      ++it;
      continue;
    }
    const bool temporaryLeft = Exists(entry.temporary);
    const bool moved = temporaryLeft ? SameFile(entry.temporary, entry.result) : HoldsBytes(entry.result);
    // Recorded before the files go, so that a stop in between leaves a line
    // that no longer says "moving".
    Append({it->first, moved ? entry.result : std::string(), std::string(moved ? kJournalOk : kJournalInterrupted), {}});
    if (temporaryLeft) RemoveFileQuietly(PathFromUtf8(entry.temporary));
    if (moved) {
      entry.temporary.clear();
      ++it;
    } else {
      RemoveIfEmpty(entry.result);
      it = entries_.erase(it);
    }
  }
}

// A line the next run could not read is not written: the source fails.
void Journal::Append(const JournalLine& line) {
  const std::string text = FormatJournalLine(line);
  if (text.size() > kMaxJournalLineBytes)
    throw EStreamError("the journal's line for the source would be longer than " +
                       std::to_string(kMaxJournalLineBytes) + " bytes");
  file_->Append(text, true);
}

}  // namespace talvik
