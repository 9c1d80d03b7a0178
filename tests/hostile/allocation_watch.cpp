/*
 * Measures heap use through hooks in the sanitizer's allocator. WatchAllocations resets the shared
 * counters, raises a flag, runs the code and lowers the flag; meanwhile OnMalloc records the
 * largest request and the highest total.
 */
#include "tests/hostile/allocation_watch.h"

#include <algorithm>
#include <atomic>

// The sanitizer runtime's allocator interface. Weak, so that a build without
// sanitizers still links and reports the watch as unavailable.
extern "C" {
__attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                                     void (*freeHook)(const volatile void*));
__attribute__((weak)) size_t __sanitizer_get_current_allocated_bytes();
}

namespace talvik::testing {

namespace {

std::atomic<bool> watching{false};
std::atomic<uint64_t> largest{0};
std::atomic<uint64_t> highest{0};

void OnMalloc(const volatile void*, size_t size) {
  if (!watching.load(std::memory_order_relaxed)) return;
  if (size > largest.load()) largest.store(size);
  const uint64_t now = __sanitizer_get_current_allocated_bytes();
  if (now > highest.load()) highest.store(now);
}

// Nothing to do: the runtime's own total already falls when memory is freed.
void OnFree(const volatile void*) {}

bool InstallHooks() {
  // A weak function that was not linked has a null address, so both are tested before either is
  // called.
  if (__sanitizer_install_malloc_and_free_hooks == nullptr || __sanitizer_get_current_allocated_bytes == nullptr)
    return false;
  return __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
}

}  // namespace

bool AllocationWatchAvailable() {
  // The hooks are installed once and stay; outside a watch, the flag keeps them idle.
  static const bool installed = InstallHooks();
  return installed;
}

AllocationPeak WatchAllocations(const std::function<void()>& code) {
  const bool available = AllocationWatchAvailable();
  const uint64_t start = available ? __sanitizer_get_current_allocated_bytes() : 0;
  largest = 0;
  // Starting from the current total makes the rise 0, not a wrapped number, when nothing is
  // allocated.
  highest = start;
  watching = available;
  try {
    code();
  } catch (...) {
  }
  watching = false;
  return {largest.load(), highest.load() - start};
}

}  // namespace talvik::testing
