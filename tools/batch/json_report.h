// The run's report for job runners and scripts: one JSON object a line per
// source on standard output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvik {

struct SourceReport {
  std::string source;
  std::string result;   // the file written; empty when none was
  std::string status;   // "ok", "failed", or "skipped" (done by an earlier run)
  std::string message;  // why it failed or was skipped; empty when done
  uint64_t bytes = 0;   // the result's size
  uint64_t milliseconds = 0;
  std::vector<std::string> warnings;  // about the source and what its result left out
};

inline constexpr std::string_view kReportOk = "ok";
inline constexpr std::string_view kReportFailed = "failed";
inline constexpr std::string_view kReportSkipped = "skipped";

// The text as a JSON string with its quotes. UTF-8 passes through; quotes,
// backslashes and control characters are escaped; a byte that is not part of
// a UTF-8 character, 0xHH, is written "\udcHH", a lone surrogate that no
// UTF-8 text holds, so that the line stays JSON and every name, whatever its
// bytes, can be told from every other and read back.
std::string JsonString(std::string_view text);

// {"source":...,"result":...,"status":...,"message":...,"bytes":N,"milliseconds":N,
// "warnings":[...]} with its line feed.
std::string JsonReportLine(const SourceReport& report);

}  // namespace talvik
