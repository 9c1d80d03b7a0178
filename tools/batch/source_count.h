// The sources of a run's command line, counted beside the run so that its
// progress can show a total from the start: the same stream of sources
// (folders walked, shards kept), with nothing done to them. A list is not
// read twice; its sources count as the run reads them.
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

#include "tools/batch/batch_options.h"

namespace talvik {

class SourceCount {
public:
  explicit SourceCount(const BatchOptions& options);

  // Whether every source of the command line is counted.
  bool Done() const { return done_.load(); }
  size_t Sources() const { return sources_.load(); }

private:
  void Count(std::stop_token stop);

  BatchOptions options_;  // the command line's inputs only
  std::atomic<size_t> sources_{0};
  std::atomic<bool> done_{false};
  std::jthread thread_;  // last: it ends before the rest goes
};

}  // namespace talvik
