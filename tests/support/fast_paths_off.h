// The one way a test runs work on the per-pixel path: the byte-level
// shortcuts are switched off for the work and on again afterwards, also when
// the work throws. A fast-path test compares the work's result both ways.
#pragma once

#include <utility>

#include "imaging/fast_paths.h"

namespace talvik::testing {

template <typename Work>
auto WithFastPathsOff(Work&& work) {
  struct SwitchOnAgain {
    ~SwitchOnAgain() { SetFastPathsEnabled(true); }
  } switchOnAgain;
  SetFastPathsEnabled(false);
  return std::forward<Work>(work)();
}

}  // namespace talvik::testing
