// A diagnostic channel for warnings that users never see. Silent unless a
// sink is installed (tests and tools may install one).
#pragma once

#include <functional>
#include <string>

namespace talvik {

using DebugLogSink = std::function<void(const std::string& line)>;

// Installs a sink and answers the previous one; an empty sink silences the log.
DebugLogSink SetDebugLogSink(DebugLogSink sink);
void DebugLn(const std::string& line);

}  // namespace talvik
