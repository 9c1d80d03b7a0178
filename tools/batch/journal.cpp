#include "tools/batch/journal.h"

#include <system_error>
#include <vector>

#include "imaging/exception.h"
#include "imaging/file_stream.h"
#include "platform/durable_files.h"
#include "platform/file_names.h"
#include "tools/batch/run_settings.h"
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

std::string Mismatch(const fs::path& path, const std::string& recorded, const std::string& given) {
  return "Journal \"" + PathText(path) + "\" records " + recorded + "; this run gives " + given +
         ". Give the journal's shard and options, or --new-run to start it afresh";
}

constexpr std::string_view kCountNames[] = {"ok", "failed", "skipped"};

[[noreturn]] void RaiseLineTooLong(const fs::path& path, uint64_t lineNumber) {
  throw EStreamError("File \"" + PathText(path) + "\" is not a journal: line " + std::to_string(lineNumber) +
                     " is longer than " + std::to_string(kMaxJournalLineBytes) + " bytes");
}

}  // namespace

std::string RunCountsText(const RunCounts& counts) {
  return "ok " + std::to_string(counts.ok) + " failed " + std::to_string(counts.failed) + " skipped " +
         std::to_string(counts.skipped);
}

std::optional<RunCounts> ParseRunCounts(const std::string& text) {
  RunCounts counts;
  size_t* const values[] = {&counts.ok, &counts.failed, &counts.skipped};
  size_t at = 0;
  for (size_t i = 0; i < std::size(kCountNames); ++i) {
    const std::string name = std::string(i == 0 ? "" : " ") + std::string(kCountNames[i]) + " ";
    if (text.compare(at, name.size(), name) != 0) return std::nullopt;
    at += name.size();
    const size_t end = text.find(' ', at);
    const std::string digits = text.substr(at, end == std::string::npos ? end : end - at);
    if (digits.empty() || digits.size() > 19 || digits.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    *values[i] = static_cast<size_t>(std::stoull(digits));
    at += digits.size();
  }
  if (at != text.size()) return std::nullopt;
  return counts;
}

Journal::Journal(const fs::path& path, const std::optional<RunSettingsCheck>& check)
    : file_(std::make_unique<LockedAppendFile>(path)) {
  Read(path);
  const bool otherSettings = check && recordedSettings_ && *recordedSettings_ != check->settings;
  if (otherSettings && !check->startAfresh) throw EOtherSettings(Mismatch(path, *recordedSettings_, check->settings));
  // A line cut short by a stop is left as it is; new lines start on a line of their own.
  if (endsMidLine_) file_->Append("\n", false);
  SettleMoves();
  if (otherSettings) done_.Clear();
  if (check) settings_ = check->settings;
  runName_ = NewRunName();
}

void Journal::Begin() {
  Append({{}, {}, std::string(kJournalRun), runName_});
  if (settings_) Append({{}, {}, std::string(kJournalSettings), *settings_});
}

std::optional<std::string> Journal::DoneResult(const std::string& source) const { return done_.Find(source); }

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

void Journal::RecordEnd(const RunCounts& counts) { Append({{}, {}, std::string(kJournalEnd), RunCountsText(counts)}); }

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
// end of one, concerns only sources that are not done. Runs of other
// settings than the run before them start the journal afresh: what was done
// before them no longer counts, though the moves it left are still settled.
void Journal::Take(JournalLine line) {
  if (line.status == kJournalRun) {
    earlierRuns_.insert(std::move(line.detail));
    return;
  }
  if (line.status == kJournalSettings) {
    if (recordedSettings_ && *recordedSettings_ != line.detail) done_.Clear();
    recordedSettings_ = std::move(line.detail);
    return;
  }
  if (line.status == kJournalEnd || done_.Contains(line.source)) return;
  if (line.status == kJournalOk) {
    done_.Add(line.source, line.result);
    moving_.erase(line.source);
  } else if (line.status == kJournalMoving && !line.detail.empty()) {
    moving_[line.source] = Move{std::move(line.result), std::move(line.detail)};
  } else {
    moving_.erase(line.source);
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
  for (const auto& [source, move] : moving_) {
    const bool temporaryLeft = Exists(move.temporary);
    const bool moved = temporaryLeft ? SameFile(move.temporary, move.result) : HoldsBytes(move.result);
    // Recorded before the files go, so that a stop in between leaves a line
    // that no longer says "moving".
    Append({source, moved ? move.result : std::string(), std::string(moved ? kJournalOk : kJournalInterrupted), {}});
    if (temporaryLeft) RemoveFileQuietly(PathFromUtf8(move.temporary));
    if (moved)
      done_.Add(source, move.result);
    else
      RemoveIfEmpty(move.result);
  }
  moving_.clear();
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
