// Items of a batch wait here, once processed, until the saver takes them in
// the order they came. Workers stay at most a window of items ahead of the
// saver, so memory stays bounded however many items the batch has.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "road/encoded_result.h"
#include "tools/batch/batch_sources.h"
#include "tools/batch/memory_budget.h"
#include "tools/batch/result_names.h"

namespace talvik {

struct BatchOutcome {
  BatchItem item;
  EncodedResult result;
  std::string error;  // empty on success
  std::chrono::steady_clock::time_point started;
  // What the source's road may take while it runs; the encoded result's
  // bytes until it is saved.
  MemoryBudget::Reservation memory;
  // Known once the source's plan is made: the result's name (none for
  // standard output), size and type, and what the source is.
  std::optional<ResultName> name;
  TargetSize size;
  const FormatDescription* format = nullptr;
  uint64_t sourceBytes = 0;
  std::optional<std::filesystem::file_time_type> sourceDate;
  // The result's name was taken, so the source was skipped before any work.
  std::optional<std::filesystem::path> existing;
};

class OrderedResults {
public:
  explicit OrderedResults(size_t window);

  // Blocks until the item of the index may be processed.
  void WaitForTurn(size_t index);
  void Put(size_t index, std::unique_ptr<BatchOutcome> outcome);
  // No item comes at or past the count.
  void Finish(size_t count);
  // Blocks until the item of the index is there; null past the last item.
  std::unique_ptr<BatchOutcome> Take(size_t index);
  void MarkSaved();

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<BatchOutcome>> slots_;  // index modulo the window
  size_t saved_ = 0;
  std::optional<size_t> count_;
};

}  // namespace talvik
