#include "tools/batch/run_settings.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <system_error>
#include <thread>

#include "imaging/file_stream.h"
#include "platform/durable_files.h"
#include "platform/file_names.h"
#include "tools/batch/batch_options.h"
#include "tools/batch/journal_line.h"
#include "tools/batch/temporary_names.h"

namespace talvik {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSettingsStatus = "settings";
constexpr const char* kShellPlain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%+,-./:=@_";

// A record being written by a process whose file system can only create it
// in place is read again a few times before it counts as damaged.
constexpr int kReadTries = 20;
constexpr auto kReadPause = std::chrono::milliseconds(50);

std::string Quoted(const std::string& value) {
  if (!value.empty() && value.find_first_not_of(kShellPlain) == std::string::npos) return value;
  std::string quoted = "'";
  for (const char c : value) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string RecordText(const std::string& settings) {
  return FormatJournalLine({{}, {}, std::string(kSettingsStatus), settings});
}

// The settings a record holds; none while it is empty or cut short, or when
// its line passes a journal line's bound (no record of ours does).
std::optional<std::string> ReadRecord(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw EReadError();
  std::string line(kMaxJournalLineBytes, '\0');
  file.read(line.data(), static_cast<std::streamsize>(line.size()));
  line.resize(static_cast<size_t>(file.gcount()));
  const size_t end = line.find('\n');
  if (end == std::string::npos) return std::nullopt;  // no line feed yet
  line.resize(end);
  const std::optional<JournalLine> parsed = ParseJournalLine(line);
  if (!parsed || parsed->status != kSettingsStatus) return std::nullopt;
  return parsed->detail;
}

// "<before>"<path>"<after>".
std::string QuotedPathMessage(const char* before, const fs::path& path, const std::string& after) {
  std::string message = before;
  message += '"';
  message += PathText(path);
  message += '"';
  return message + after;
}

std::string Mismatch(const fs::path& folder, const std::string& recorded, const std::string& given) {
  return QuotedPathMessage("The run in ", folder,
                           " has " + recorded + "; this process gives " + given +
                               ". Give the run's shard count and options, or --new-run to start a new run there");
}

[[noreturn]] void CannotCreate(const fs::path& path) {
  throw EFCreateError(QuotedPathMessage("Unable to create file ", path, ""));
}

// Writes the record under a temporary name and moves it into place; answers
// false when a record is there already. Replacing moves over it.
bool PlaceRecord(const fs::path& folder, const std::string& settings, const std::string& runName, bool replace) {
  const fs::path path = folder / std::string(kRunRecordName);
  const fs::path temporary = folder / (std::string(kTemporaryPrefix) + runName + "-run-record");
  const std::string text = RecordText(settings);
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  RemoveFileQuietly(temporary);
  CreateFileWithBytes(temporary, bytes, text.size(), true, path);
  if (replace) {
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error) {
      RemoveFileQuietly(temporary);
      CannotCreate(path);
    }
    SyncFolder(folder);
    return true;
  }
  // As results are placed: the name reserved by an exclusive create, which
  // another process's record may have taken, then the record renamed over
  // the reservation, so that a reader sees no record, an empty one (which it
  // reads again) or the whole record.
  switch (ReserveName(path)) {
    case ReserveOutcome::Reserved:
      break;
    case ReserveOutcome::NameTaken:
      RemoveFileQuietly(temporary);
      return false;
    case ReserveOutcome::Failed:
      RemoveFileQuietly(temporary);
      CannotCreate(path);
  }
  if (!RenameOverReservation(temporary, path)) {
    RemoveFileQuietly(path);
    RemoveFileQuietly(temporary);
    CannotCreate(path);
  }
  SyncFolder(folder);
  return true;
}

}  // namespace

std::string RunOptionText(std::string_view name, const std::string* value) {
  std::string text(name);
  if (value != nullptr) text += ' ' + Quoted(*value);
  return text;
}

std::string RunOptionsText(std::vector<std::string> noted) {
  std::sort(noted.begin(), noted.end());
  noted.erase(std::unique(noted.begin(), noted.end()), noted.end());
  std::string text;
  for (const std::string& option : noted) {
    if (!text.empty()) text += ' ';
    text += option;
  }
  return text;
}

// The text and the run's options after it.
std::string WithRunOptions(std::string text, const BatchOptions& options) {
  if (!options.runOptions.empty()) text += ' ';
  return text + options.runOptions;
}

std::string JournalSettings(const BatchOptions& options) {
  std::string text = "shard ";
  text += ShardText(options.shard.value_or(Shard{}));
  return WithRunOptions(std::move(text), options);
}

std::string RunRecordSettings(const BatchOptions& options) {
  const uint64_t count = options.shard.value_or(Shard{}).count;
  return WithRunOptions(std::to_string(count) + (count == 1 ? " shard" : " shards"), options);
}

void EnsureRunRecord(const fs::path& outputFolder, const std::string& settings, bool startAfresh,
                     const std::string& runName) {
  const fs::path path = outputFolder / std::string(kRunRecordName);
  for (int tries = 0;; ++tries) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(path, error))) {
      if (PlaceRecord(outputFolder, settings, runName, false)) return;
      continue;
    }
    const std::optional<std::string> recorded = ReadRecord(path);
    if (!recorded && tries < kReadTries) {
      std::this_thread::sleep_for(kReadPause);
      continue;
    }
    if (recorded == settings) return;
    if (!startAfresh) {
      if (!recorded)
        throw EOtherSettings(QuotedPathMessage("The run record ", path, " is damaged; give --new-run to start a new run"));
      throw EOtherSettings(Mismatch(outputFolder, *recorded, settings));
    }
    PlaceRecord(outputFolder, settings, runName, true);
    return;
  }
}

}  // namespace talvik
