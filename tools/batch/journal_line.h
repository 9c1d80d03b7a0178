// One line of a run's journal: fields separated by tabs, ended by a line
// feed. Backslashes, tabs, line feeds, carriage returns and the other control
// characters in a field are escaped (\\, \t, \n, \r, \xHH), so that any path
// fits on one line and reads back exactly.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace talvik {

// The statuses a journal line records.
inline constexpr std::string_view kJournalOk = "ok";                    // the result is in place
inline constexpr std::string_view kJournalFailed = "failed";            // detail: the message
inline constexpr std::string_view kJournalMoving = "moving";            // detail: the temporary file
inline constexpr std::string_view kJournalInterrupted = "interrupted";  // a move a stopped run left undone
inline constexpr std::string_view kJournalRun = "run";                  // detail: a run's name
inline constexpr std::string_view kJournalSettings = "settings";        // detail: the run's shard and options
inline constexpr std::string_view kJournalEnd = "done";                 // detail: the run's counts

// The longest line a journal holds, its line feed included: far more than
// the longest paths and messages need, escaped, so that a file that is no
// journal (one endless line) is refused instead of read without end.
inline constexpr size_t kMaxJournalLineBytes = size_t{1} << 20;

struct JournalLine {
  std::string source;
  std::string result;
  std::string status;
  std::string detail;  // empty for most statuses, and then not written
};

// The line with its line feed.
std::string FormatJournalLine(const JournalLine& line);

// The fields of a line without its line feed; none when it is not a journal
// line (a wrong count of fields, a broken escape).
std::optional<JournalLine> ParseJournalLine(std::string_view text);

}  // namespace talvik
