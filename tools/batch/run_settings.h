// What fixes a run across its shards and restarts: the shard count and the
// options that decide which sources it takes and what it makes of them. A
// journal records its shard and those options, and a sharded run leaves a
// run record beside its results; a process given other ones is refused,
// unless it is told to start afresh, so that a run cannot be resumed or
// resubmitted into duplicates or into results of two kinds.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/exception.h"

namespace talvik {

struct BatchOptions;

// A process was given other settings than the run it joins.
class EOtherSettings : public Exception {
public:
  using Exception::Exception;
};

// The run record's name in the output folder.
inline constexpr std::string_view kRunRecordName = ".talvik-run";

// An option that decides what a run makes, as the run records it: its
// name, and its value when it takes one ("--size 800x600"); values that a
// shell would split or expand are quoted.
std::string RunOptionText(std::string_view name, const std::string* value);

// The noted options in one order, as one text ("--size 800x600 --to png").
std::string RunOptionsText(std::vector<std::string> noted);

// What a journal records of its run: "shard K/N" and the options (a run
// without --shard is shard 0/1).
std::string JournalSettings(const BatchOptions& options);

// What a sharded run records beside its results: "N shards" and the options.
std::string RunRecordSettings(const BatchOptions& options);

// Makes sure the output folder's run record holds these settings: writes it
// when there is none (one process wins when several start at once) and
// answers; with startAfresh replaces one that differs. Raises
// EOtherSettings when it differs, EFCreateError or EWriteError when it
// cannot be written, EReadError when it cannot be read.
void EnsureRunRecord(const std::filesystem::path& outputFolder, const std::string& settings, bool startAfresh,
                     const std::string& runName);

}  // namespace talvik
