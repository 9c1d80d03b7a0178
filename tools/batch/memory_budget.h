// Memory that the jobs of a run share. A job reserves what it will need
// before it starts and waits while other jobs hold too much of the budget;
// a job that needs more than the whole budget runs once no other job runs,
// so that every job runs in the end. A finished job may keep part of its
// reservation (its encoded result, until it is saved).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace talvik {

class MemoryBudget {
 public:
  explicit MemoryBudget(uint64_t bytes) : limit_(bytes) {}
  MemoryBudget(const MemoryBudget&) = delete;
  MemoryBudget& operator=(const MemoryBudget&) = delete;

  // Bytes held for one job; released when destroyed.
  class Reservation {
   public:
    Reservation() = default;
    Reservation(Reservation&& other) noexcept;
    Reservation& operator=(Reservation&& other) noexcept;
    ~Reservation();

    // The job is done: it keeps at most `kept` bytes of the reservation, and
    // no longer counts as running.
    void Finish(uint64_t kept);

   private:
    friend class MemoryBudget;
    Reservation(MemoryBudget& budget, uint64_t bytes) : budget_(&budget), bytes_(bytes), running_(true) {}
    void Release();

    MemoryBudget* budget_ = nullptr;
    uint64_t bytes_ = 0;
    bool running_ = false;
  };

  // Blocks until the bytes fit beside what is held, or no job runs.
  Reservation Reserve(uint64_t bytes);

  // The budget of a run: half of the physical memory, and 1 GiB where the
  // machine has less than 2 GiB or does not tell; but half of the control
  // group's memory limit (a container's, a batch job's) where that is lower.
  static uint64_t DefaultBytes();
  // The same from the physical memory and the limit (0: none).
  static uint64_t BudgetFor(uint64_t physicalBytes, uint64_t limitBytes);

 private:
  void Return(uint64_t bytes, bool endsJob);

  std::mutex mutex_;
  std::condition_variable returned_;
  uint64_t limit_;
  uint64_t held_ = 0;
  size_t running_ = 0;
};

}  // namespace talvik
