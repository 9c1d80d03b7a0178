/*
 * Declares what a progress callback receives: a phase, a rectangle and the event signature, whose
 * continueFlag is a reference through which the handler can answer the caller.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace talvik {

enum class ProgressPhase { phaseStarting, phaseRunning, phaseEnding };

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// sender, phase, percent (0..100), redrawNow, rect, message, continue (in/out).
using ImageProgressEvent = std::function<void(const void* sender, ProgressPhase phase, uint8_t percent, bool redrawNow,
                                              const Rect& rect, const std::string& message, bool& continueFlag)>;

}  // namespace talvik
