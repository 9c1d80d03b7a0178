// Watches the heap while a piece of code runs: the largest single allocation
// and how far the allocated total rose above where it started. Uses the
// sanitizer allocator's hooks, so it measures only in sanitizer builds (the
// test build); elsewhere Available() is false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace talvik::testing {

struct AllocationPeak {
  uint64_t largestAllocation = 0;
  uint64_t totalRise = 0;
};

bool AllocationWatchAvailable();

// Runs the code and answers what it allocated (nothing where the watch is
// unavailable); exceptions from the code are caught and ignored.
AllocationPeak WatchAllocations(const std::function<void()>& code);

}  // namespace talvik::testing
