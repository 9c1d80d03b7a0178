/*
 * Folds the journals of a run's shards into one answer: how much is done, what still fails, and
 * whether the whole run is complete. Each journal is read in pieces and its lines are taken in the
 * order they stand, because a later line can cancel what an earlier one said. The resulting states
 * are then checked against each other and added up in a RunSummary, which the text and JSON
 * writers only format. The command ties these steps together and turns the outcome into an exit
 * status. The journals are only read here.
 */
#include "tools/batch/run_summary.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>

#include "imaging/exception.h"
#include "platform/file_names.h"
#include "tools/batch/journal_line.h"
#include "tools/batch/json_report.h"

namespace talvik {

namespace {

// Has to match the start of the text that JournalSettings writes, its trailing space included: the
// shard is cut out right after it.
constexpr std::string_view kShardWord = "shard ";
// Only the size of one read; a line may span several pieces, so this sets no limit on lines.
constexpr size_t kReadPiece = size_t{64} << 10;

struct Failure {
  std::string message;
  size_t run;  // the run that recorded it
};

// A journal's lines as a shard's story. A run that goes through all its
// sources tries again every source that failed before it, so a failure that
// such a run did not repeat no longer holds; a run of other settings starts
// the story afresh, as it does for the journal itself.
class ShardReader {
public:
  explicit ShardReader(std::string journal) { state_.journal = std::move(journal); }

  // Lines of any other status change nothing.
  void Take(const JournalLine& line) {
    if (line.status == kJournalRun) {
      // A new run opens the shard again: until its own end line comes, the shard counts as not
      // done, even if an earlier run had ended.
      ++state_.runs;
      state_.done = false;
      state_.counts.reset();
    } else if (line.status == kJournalSettings) {
      TakeSettings(line.detail);
    } else if (line.status == kJournalEnd) {
      state_.done = true;
      state_.counts = ParseRunCounts(line.detail);
      // With runs at 2, a failure noted in run 1 is dropped here, while one noted again in run 2
      // carries 2 and stays. If run 2 stops before its end line, the failure of run 1 stays too,
      // as its source may not have been tried again.
      std::erase_if(failures_, [&](const auto& entry) { return entry.second.run < state_.runs; });
    } else if (line.status == kJournalOk) {
      ++state_.ok;
      failures_.erase(line.source);
    } else if (line.status == kJournalFailed) {
      // A repeated failure replaces the earlier one, so each source holds one entry, with its
      // latest message and run.
      failures_[line.source] = Failure{line.detail, state_.runs};
    }
  }

  // Moves the state out, so the reader is spent afterwards. The failures come out sorted by
  // source, the order of the map.
  ShardState Finish() {
    for (auto& [source, failure] : failures_)
      state_.failures.push_back({source, std::move(failure.message), state_.journal});
    return std::move(state_);
  }

private:
  void TakeSettings(const std::string& settings) {
    // The first settings line has nothing to differ from, so it clears nothing; the same settings
    // repeated by a restart keep the count and the failures.
    if (settings_ && *settings_ != settings) {
      state_.ok = 0;
      failures_.clear();
    }
    settings_ = settings;
    // Cleared before parsing, so that settings which name no readable shard leave none, rather
    // than the shard of an earlier line.
    state_.shard.reset();
    state_.options.clear();
    if (settings.compare(0, kShardWord.size(), kShardWord) != 0) return;
    // In "shard 2/8 --to png" the search starts at 6 and finds the space at 9: the shard is the 3
    // characters "2/8" and the options start at 10. Without options there is no such space, and
    // the rest of the text is the shard.
    const size_t end = settings.find(' ', kShardWord.size());
    try {
      state_.shard = ParseShard(settings.substr(kShardWord.size(), end == std::string::npos ? end : end - kShardWord.size()));
    } catch (const std::invalid_argument&) {
      return;
    }
    if (end != std::string::npos) state_.options = settings.substr(end + 1);
  }

  ShardState state_;
  std::optional<std::string> settings_;
  std::map<std::string, Failure> failures_;
};

std::string Plural(size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string CountsText(const RunCounts& counts) {
  return std::to_string(counts.ok) + " ok, " + std::to_string(counts.failed) + " failed, " +
         std::to_string(counts.skipped) + " skipped";
}

// "<before>"<text>"".
std::string Quoted(const char* before, const std::string& text) {
  std::string quoted = before;
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

// "shard K/N" and the options.
std::string Settings(const ShardState& state) {
  // The state must have a shard, which is read unchecked; SummarizeRun passes over states without
  // one before it calls this.
  std::string text = "shard ";
  text += ShardText(*state.shard);
  if (!state.options.empty()) text += ' ';
  return text + state.options;
}

std::string ShardName(const ShardState& state) {
  return state.shard ? ShardText(*state.shard) : std::string("of no recorded shard");
}

}  // namespace

// A line cut short by a stop, at the end, is not taken.
ShardState ReadShardState(const std::string& journal) {
  std::ifstream file(PathFromUtf8(journal), std::ios::binary);
  if (!file) throw EFOpenError("Unable to open file \"" + journal + "\"");
  ShardReader reader(journal);
  std::vector<char> piece(kReadPiece);
  // Holds the start of a line whose end lies in a later piece, so it is emptied only after a line
  // feed.
  std::string line;
  bool tooLong = false;
  // The last read usually comes up short and fails, yet still delivers bytes; the count keeps them
  // from being lost. The read after that delivers none and ends the loop.
  while (file.read(piece.data(), static_cast<std::streamsize>(piece.size())) || file.gcount() > 0) {
    const size_t got = static_cast<size_t>(file.gcount());
    for (size_t start = 0; start < got;) {
      const auto* end = static_cast<const char*>(std::memchr(piece.data() + start, '\n', got - start));
      const size_t length = (end ? static_cast<size_t>(end - piece.data()) : got) - start;
      // A line past a journal line's bound is damage, passed over without
      // holding it.
      tooLong = tooLong || line.size() + length > kMaxJournalLineBytes;
      // Once a line is too long it stops growing, and the flag stays set until its line feed, so
      // the next line starts clean.
      if (!tooLong) line.append(piece.data() + start, length);
      start += length + (end ? 1 : 0);
      if (!end) break;
      if (!tooLong)
        if (std::optional<JournalLine> parsed = ParseJournalLine(line)) reader.Take(*parsed);
      line.clear();
      tooLong = false;
    }
  }
  // The loop ends alike at the end of the file and on a device error; only the latter sets the bad
  // bit.
  if (file.bad()) throw EReadError();
  return reader.Finish();
}

bool RunSummary::Complete() const {
  if (!problems.empty() || !missing.empty()) return false;
  return std::all_of(shards.begin(), shards.end(), [](const ShardState& shard) { return shard.done; });
}

int RunSummary::ExitStatus() const {
  // Problems come first, since counts drawn from journals of different runs answer nothing; failed
  // sources matter only once every shard is done.
  if (!problems.empty()) return 2;
  if (!Complete()) return kExitShardsNotDone;
  return failed == 0 ? 0 : 1;
}

// The shards must be those of one run: one shard count, one set of options,
// each index once.
RunSummary SummarizeRun(std::vector<ShardState> shards) {
  RunSummary summary;
  // Journals with a shard come first, by index, and those without one last; ties keep the order
  // given. The reference for the comparison below is thus the lowest index, not the first journal
  // named.
  std::stable_sort(shards.begin(), shards.end(), [](const ShardState& a, const ShardState& b) {
    if (a.shard.has_value() != b.shard.has_value()) return a.shard.has_value();
    return a.shard && a.shard->index < b.shard->index;
  });
  const ShardState* first = nullptr;
  std::map<uint64_t, const ShardState*> byIndex;
  for (const ShardState& state : shards) {
    // Added before any check, so the totals include journals that turn out to be of another run or
    // of no recorded shard.
    summary.ok += state.ok;
    summary.failed += state.failures.size();
    if (!state.shard) continue;
    if (first == nullptr) {
      first = &state;
      summary.shardCount = state.shard->count;
      summary.options = state.options;
    } else if (state.shard->count != first->shard->count || state.options != first->options) {
      summary.problems.push_back(Quoted("Journal ", state.journal) + " records " + Settings(state) +
                                 ", another run than " + Quoted("", first->journal) + " (" + Settings(*first) + ")");
      // Left out of the index map, so a journal of another run does not stand in for a missing
      // shard of this one.
      continue;
    }
    // The first journal of an index keeps its place, so a third one is also reported against the
    // first.
    if (!byIndex.emplace(state.shard->index, &state).second)
      summary.problems.push_back(Quoted("Journals ", byIndex[state.shard->index]->journal) + " and " +
                                 Quoted("", state.journal) + " both record shard " + ShardText(*state.shard));
  }
  // With journals for 0/3 and 2/3, shard 1 is the one missing. Without any recorded shard the
  // count is unknown and nothing can be called missing.
  if (summary.shardCount)
    for (uint64_t k = 0; k < *summary.shardCount; ++k)
      if (byIndex.count(k) == 0) summary.missing.push_back(k);
  summary.shards = std::move(shards);
  return summary;
}

std::string SummaryText(const RunSummary& summary) {
  std::string text = "Run";
  if (summary.shardCount) {
    text += " of ";
    text += Plural(*summary.shardCount, "shard", "shards");
  }
  if (!summary.options.empty()) text += " (" + summary.options + ")";
  // Counts shards, whereas the "done" printed first in the line below counts sources.
  const size_t done = static_cast<size_t>(
      std::count_if(summary.shards.begin(), summary.shards.end(), [](const ShardState& s) { return s.done; }));
  text += ": " + std::to_string(summary.ok) + " done, " + std::to_string(summary.failed) + " failed; ";
  text += summary.Complete() ? std::string("complete\n")
                             : std::to_string(done) + " of " +
                                   std::to_string(summary.shardCount.value_or(summary.shards.size())) +
                                   " shards done\n";
  for (const std::string& problem : summary.problems) text += "Problem: " + problem + "\n";
  for (const ShardState& state : summary.shards) {
    text += "Shard ";
    text += ShardName(state) + " (" + state.journal + "): ";
    if (state.done && state.counts) {
      text += "done, last run ";
      text += CountsText(*state.counts) + "\n";
    } else {
      text += state.runs == 0 ? "not started\n" : "not done\n";
    }
  }
  for (const uint64_t k : summary.missing)
    text += "Shard " + std::to_string(k) + "/" + std::to_string(*summary.shardCount) + ": no journal\n";
  for (const ShardState& state : summary.shards)
    for (const FailedSource& failure : state.failures) text += "Failed: " + failure.source + ": " + failure.message + "\n";
  return text;
}

std::string SummaryJson(const RunSummary& summary) {
  std::string json = "{\"complete\":" + std::string(summary.Complete() ? "true" : "false");
  json += ",\"shards\":" + (summary.shardCount ? std::to_string(*summary.shardCount) : std::string("null"));
  json += ",\"options\":";
  json += JsonString(summary.options);
  json += ",\"ok\":" + std::to_string(summary.ok) + ",\"failed\":" + std::to_string(summary.failed);
  json += ",\"journals\":[";
  for (size_t i = 0; i < summary.shards.size(); ++i) {
    const ShardState& state = summary.shards[i];
    if (i) json += ',';
    json += "{\"journal\":";
    json += JsonString(state.journal);
    json += ",\"shard\":" + (state.shard ? JsonString(ShardText(*state.shard)) : std::string("null"));
    json += ",\"runs\":" + std::to_string(state.runs) + ",\"done\":" + (state.done ? "true" : "false");
    // The counts of the last run alone, left out when there are none; the "ok" and "failed" that
    // follow are the journal's own standing over its runs.
    if (state.counts)
      json += ",\"lastRun\":{\"ok\":" + std::to_string(state.counts->ok) + ",\"failed\":" +
              std::to_string(state.counts->failed) + ",\"skipped\":" + std::to_string(state.counts->skipped) + "}";
    json += ",\"ok\":" + std::to_string(state.ok) + ",\"failed\":" + std::to_string(state.failures.size()) + "}";
  }
  json += "],\"missingShards\":[";
  for (size_t i = 0; i < summary.missing.size(); ++i) {
    if (i) json += ',';
    json += std::to_string(summary.missing[i]);
  }
  json += "],\"problems\":[";
  for (size_t i = 0; i < summary.problems.size(); ++i) {
    if (i) json += ',';
    json += JsonString(summary.problems[i]);
  }
  json += "],\"failures\":[";
  // The failures of all shards form one array, so the comma depends on whether any was written
  // before, not on an index within a shard.
  bool any = false;
  for (const ShardState& state : summary.shards)
    for (const FailedSource& failure : state.failures) {
      if (any) json += ',';
      json += "{\"source\":";
      json += JsonString(failure.source) + ",\"message\":" + JsonString(failure.message) + ",\"journal\":" +
              JsonString(failure.journal) + "}";
      any = true;
    }
  return json + "]}\n";
}

int RunSummaryCommand(const std::vector<std::string>& journals, bool json, std::ostream& out, std::ostream& errors) {
  std::vector<ShardState> shards;
  bool unreadable = false;
  for (const std::string& journal : journals) {
    try {
      shards.push_back(ReadShardState(journal));
    } catch (const std::exception& e) {
      // A journal that cannot be read does not stop the others: the summary is still made from the
      // rest, but the status is 2 whatever it says. The message goes to the error stream, so JSON
      // output stays whole.
      errors << journal + ": " + e.what() + "\n";
      unreadable = true;
    }
  }
  const RunSummary summary = SummarizeRun(std::move(shards));
  out << (json ? SummaryJson(summary) : SummaryText(summary));
  out.flush();
  return unreadable ? 2 : summary.ExitStatus();
}

}  // namespace talvik
