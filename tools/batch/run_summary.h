// One report of a whole run from the journals of its shards: how many
// sources have their results, every source that failed (once, with its last
// message), and the shards that are not done, so that a job runner can tell
// from one exit status whether the run is over.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/batch/journal.h"
#include "tools/batch/shard.h"

namespace talvik {

// Exit statuses of a summary besides 0 (every shard done, every source with
// its result), 1 (every shard done, some sources failed) and 2 (journals
// that cannot be read, or of different runs).
inline constexpr int kExitShardsNotDone = 3;

struct FailedSource {
  std::string source;
  std::string message;
  std::string journal;
};

// What one journal says of its shard.
struct ShardState {
  std::string journal;
  std::optional<Shard> shard;       // none for a journal that records no settings
  std::string options;              // the run's options, as recorded
  size_t runs = 0;
  bool done = false;                // its last run went through all its sources
  std::optional<RunCounts> counts;  // its last run's, when done
  size_t ok = 0;                    // sources with their results
  std::vector<FailedSource> failures;
};

// Reads a journal (without taking its lock: a shard may still be running).
// Raises EFOpenError when it cannot be opened, EReadError.
ShardState ReadShardState(const std::string& journal);

struct RunSummary {
  std::optional<uint64_t> shardCount;  // none when no journal records one
  std::string options;
  std::vector<ShardState> shards;      // by shard index, journals without settings last
  std::vector<uint64_t> missing;       // shards that no journal was given for
  std::vector<std::string> problems;   // journals of another run, or a shard given twice
  size_t ok = 0;
  size_t failed = 0;

  bool Complete() const;
  int ExitStatus() const;
};

RunSummary SummarizeRun(std::vector<ShardState> shards);

std::string SummaryText(const RunSummary& summary);
std::string SummaryJson(const RunSummary& summary);

// --summary: reads the journals and writes the summary (JSON with json) to
// out; journals that cannot be read are named on errors. Answers the exit
// status.
int RunSummaryCommand(const std::vector<std::string>& journals, bool json, std::ostream& out, std::ostream& errors);

}  // namespace talvik
