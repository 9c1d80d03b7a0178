#pragma once

#include <ostream>

#include "tools/batch/batch_options.h"
#include "tools/batch/run_feedback.h"

namespace talvik {

// Exit statuses besides 0 (every source done) and 1 (some failed).
inline constexpr int kExitUsage = 2;      // a usage error, or settings that differ from the run's
inline constexpr int kExitTryAgain = 75;  // the journal is in use by another process: try again later

// Resizes every input; files are encoded in parallel and saved in input
// order, so names and bytes equal those of a one-job run. The jobs share a
// memory budget (MemoryBudget::DefaultBytes): a file starts once the memory
// its road is estimated to take is free. Each failure is
// reported as "PATH: message" on errors, and, unless the run is quiet, each
// warning and each folder that skipped entries says so there; with a JSON
// report, one line per source goes to report, and in a dry run each
// source's line. The feedback (may be null) hears the count of sources,
// each source as it is settled, and the end. With a journal, a run that
// went through all its sources ends it with its counts. Answers the exit
// status: 0 when all files succeeded (or were skipped), 1 when any failed,
// kExitUsage or kExitTryAgain when the run could not start.
int RunBatch(const BatchOptions& options, std::ostream& errors, RunFeedback* feedback = nullptr,
             std::ostream* report = nullptr);

}  // namespace talvik
