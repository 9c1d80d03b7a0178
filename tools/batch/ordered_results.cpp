/*
 * Hands outcomes from workers to the saver through a ring of slots under one mutex. A worker calls
 * WaitForTurn before Put, and the saver MarkSaved after Take, or the workers stall.
 */
#include "tools/batch/ordered_results.h"

namespace talvik {

OrderedResults::OrderedResults(size_t window) : slots_(window) {}

void OrderedResults::WaitForTurn(size_t index) {
  std::unique_lock lock(mutex_);
  // With a window of 4 and 2 saved, index 5 may go; index 6 would share index 2's slot.
  changed_.wait(lock, [&] { return index < saved_ + slots_.size(); });
}

void OrderedResults::Put(size_t index, std::unique_ptr<BatchOutcome> outcome) {
  {
    std::lock_guard lock(mutex_);
    slots_[index % slots_.size()] = std::move(outcome);
  }
  changed_.notify_all();
}

void OrderedResults::Finish(size_t count) {
  {
    std::lock_guard lock(mutex_);
    count_ = count;
  }
  changed_.notify_all();
}

std::unique_ptr<BatchOutcome> OrderedResults::Take(size_t index) {
  std::unique_lock lock(mutex_);
  std::unique_ptr<BatchOutcome>& slot = slots_[index % slots_.size()];
  changed_.wait(lock, [&] { return slot != nullptr || (count_ && index >= *count_); });
  return std::move(slot);
}

void OrderedResults::MarkSaved() {
  {
    std::lock_guard lock(mutex_);
    ++saved_;
  }
  changed_.notify_all();
}

}  // namespace talvik
