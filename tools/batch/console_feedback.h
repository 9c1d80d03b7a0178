// What talvik-batch shows on standard error as a run goes: a progress line
// (files done of the total, the rate, the time left), redrawn in place on a
// terminal and written as plain lines at most once a second on a pipe with
// --progress; with --verbose a line a file; and at the end one summary line
// (done, failed, skipped and why, bytes in and out, time). --quiet leaves
// only the errors. The run's error lines go through Errors(), which takes a
// drawn progress line out of their way.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "tools/batch/batch_options.h"
#include "tools/batch/run_feedback.h"

namespace talvik {

class ConsoleFeedback : public RunFeedback {
public:
  // `terminal`: standard error is a terminal. Writes to `out` (stderr).
  ConsoleFeedback(const BatchOptions& options, bool terminal, std::FILE* out = stderr);
  ~ConsoleFeedback() override;

  std::ostream& Errors() { return errors_; }

  bool ShowsCount() const override { return progress_ != Progress::None; }
  void Counted(size_t total, bool all) override;
  void Settled(const SettledSource& source) override;
  void Finished() override;

  // A line of text, the drawn progress line cleared first.
  void Line(const std::string& line);

private:
  enum class Progress { None, Drawn, Lines };
  using Clock = std::chrono::steady_clock;

  class LineBuffer : public std::streambuf {
  public:
    explicit LineBuffer(ConsoleFeedback& owner) : owner_(owner) {}

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;

  private:
    ConsoleFeedback& owner_;
    std::string pending_;
  };

  std::string ProgressText() const;
  std::string SummaryText() const;
  std::string VerboseLine(const SettledSource& source) const;
  void ShowProgress(bool last);
  void ClearDrawn();

  const BatchOptions& options_;
  std::FILE* out_;
  Progress progress_;
  LineBuffer buffer_{*this};
  std::ostream errors_{&buffer_};
  Clock::time_point start_ = Clock::now();
  Clock::time_point shown_{};
  size_t drawnWidth_ = 0;
  size_t total_ = 0;
  bool allCounted_ = false;
  size_t settled_ = 0;
  size_t done_ = 0;
  size_t failed_ = 0;
  size_t doneBefore_ = 0;
  size_t existing_ = 0;
  uint64_t bytesIn_ = 0;
  uint64_t bytesOut_ = 0;
  bool finished_ = false;
};

// "0 B", "812 B", "45.1 kB", "3.2 MB", "1.5 GB": decimal units.
std::string ByteCountText(uint64_t bytes);
// "0.8 s", "42 s", "3 min 4 s", "2 h 5 min".
std::string DurationText(double seconds);

}  // namespace talvik
