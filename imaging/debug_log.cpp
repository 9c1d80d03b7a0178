/*
 * Keeps one process-wide sink behind one mutex, held both while swapping and while calling it, so
 * a sink must not itself log or install another.
 */
#include "imaging/debug_log.h"

#include <mutex>

namespace talvik {

namespace {

std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

DebugLogSink& Sink() {
  static DebugLogSink sink;
  return sink;
}

}  // namespace

DebugLogSink SetDebugLogSink(DebugLogSink sink) {
  std::lock_guard lock(SinkMutex());
  DebugLogSink previous = std::move(Sink());
  Sink() = std::move(sink);
  return previous;
}

void DebugLn(const std::string& line) {
  std::lock_guard lock(SinkMutex());
  if (Sink()) Sink()(line);
}

}  // namespace talvik
