/*
 * Counts sources on a thread of its own, started by the constructor, and publishes the running
 * count and its end through two atomics.
 */
#include "tools/batch/source_count.h"

#include <algorithm>

#include "tools/batch/batch_sources.h"

namespace talvik {

SourceCount::SourceCount(const BatchOptions& options) : options_(options) {
  options_.listFile.clear();
  options_.inputs.erase(std::remove(options_.inputs.begin(), options_.inputs.end(), std::string(kStandardInput)),
                        options_.inputs.end());
  // Standard input entries are counted here, before the thread starts: three inputs with one of
  // them standard input start the count at 1.
  sources_ = options.inputs.size() - options_.inputs.size();
  thread_ = std::jthread([this](std::stop_token stop) { Count(stop); });
}

// A count that fails (memory) leaves the total unknown.
void SourceCount::Count(std::stop_token stop) {
  try {
    BatchSources sources(options_, nullptr);
    while (!stop.stop_requested()) {
      const std::optional<BatchItem> item = sources.Next();
      if (!item) {
        // Set after the last increment, so a caller that sees Done() then reads the final total. A
        // requested stop leaves it false.
        done_ = true;
        return;
      }
      if (item->kind == BatchItem::Kind::Source || item->kind == BatchItem::Kind::DoneBefore) ++sources_;
    }
  } catch (...) {
  }
}

}  // namespace talvik
