/*
 * Keeps the jobs of a run within a shared number of bytes. Reserve waits until a job fits or no
 * other runs; the Reservation it hands out gives the bytes back through Return, partly in Finish
 * and the rest when it is released or destroyed, and each return wakes the waiting jobs.
 */
#include "tools/batch/memory_budget.h"

#include <algorithm>
#include <utility>

#include "imaging/size_limits.h"
#include "platform/memory_limit.h"
#include "platform/physical_memory.h"

namespace talvik {

// The source loses its budget pointer, so its destructor returns nothing and the bytes go back
// once.
MemoryBudget::Reservation::Reservation(Reservation&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), bytes_(other.bytes_), running_(other.running_) {}

MemoryBudget::Reservation& MemoryBudget::Reservation::operator=(Reservation&& other) noexcept {
  if (this != &other) {
    Release();
    budget_ = std::exchange(other.budget_, nullptr);
    bytes_ = other.bytes_;
    running_ = other.running_;
  }
  return *this;
}

MemoryBudget::Reservation::~Reservation() { Release(); }

void MemoryBudget::Reservation::Finish(uint64_t kept) {
  if (budget_ == nullptr || !running_) return;
  const uint64_t keep = std::min(kept, bytes_);
  budget_->Return(bytes_ - keep, true);
  bytes_ = keep;
  running_ = false;
}

void MemoryBudget::Reservation::Release() {
  if (budget_ == nullptr) return;
  budget_->Return(bytes_, running_);
  budget_ = nullptr;
}

MemoryBudget::Reservation MemoryBudget::Reserve(uint64_t bytes) {
  std::unique_lock lock(mutex_);
  // held_ can exceed limit_ once an oversized job was let in, so it is compared first: with limit
  // 100 and held 150 the unsigned subtraction would wrap to a huge number.
  returned_.wait(lock, [&] { return running_ == 0 || (held_ <= limit_ && bytes <= limit_ - held_); });
  held_ += bytes;
  ++running_;
  return Reservation(*this, bytes);
}

void MemoryBudget::Return(uint64_t bytes, bool endsJob) {
  {
    std::lock_guard lock(mutex_);
    held_ -= bytes;
    if (endsJob) --running_;
  }
  returned_.notify_all();
}

uint64_t MemoryBudget::DefaultBytes() { return BudgetFor(PhysicalMemoryBytes(), ControlGroupMemoryLimit()); }

// Within a limit the budget takes a share of the limit only: at least 1 GiB
// of a smaller limit would have the process stopped for it.
uint64_t MemoryBudget::BudgetFor(uint64_t physicalBytes, uint64_t limitBytes) {
  if (limitBytes != 0 && (physicalBytes == 0 || limitBytes < physicalBytes))
    return limitBytes / kRunBudgetShareDivisor;
  return std::max(kLeastRunBudgetBytes, physicalBytes / kRunBudgetShareDivisor);
}

}  // namespace talvik
