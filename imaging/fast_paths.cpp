/*
 * Holds one process-wide flag; relaxed order suffices because the flag publishes no other data.
 */
#include "imaging/fast_paths.h"

#include <atomic>

namespace talvik {

namespace {

std::atomic<bool> fastPaths{true};

}  // namespace

bool FastPathsEnabled() { return fastPaths.load(std::memory_order_relaxed); }

void SetFastPathsEnabled(bool enabled) { fastPaths.store(enabled, std::memory_order_relaxed); }

}  // namespace talvik
