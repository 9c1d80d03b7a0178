#pragma once

#include <functional>
#include <ostream>

#include "tools/batch/batch_options.h"

namespace talvik {

// Called after each file with the count done and the count to do.
using BatchProgress = std::function<void(size_t done, size_t total)>;

// Resizes every input; files are encoded in parallel and saved in input
// order, so names and bytes equal those of a one-job run. The jobs share a
// memory budget (MemoryBudget::DefaultBytes): a file starts once the memory
// its road is estimated to take is free. Each failure is reported as
// "PATH: message" on errors. Answers the exit status: 0 when all files
// succeeded, 1 when any failed.
int RunBatch(const BatchOptions& options, std::ostream& errors, const BatchProgress& progress);

}  // namespace talvik
