/*
 * Turns a run's events into text on one output stream. Settled() counts each source, may write a
 * verbose line and then asks ShowProgress() for an update, which is held to a minimum interval.
 * Other text goes through Line(), which wipes a drawn bar, writes, and may draw the bar again; the
 * error stream reaches it through LineBuffer. The width of the bar on screen is the state that
 * drawing and clearing share. Finished() shows the last state and then the summary, once.
 */
#include "tools/batch/console_feedback.h"

#include <cmath>
#include <cstring>

namespace talvik {

namespace {

constexpr std::string_view kPrefix = "talvik-batch: ";
constexpr int kBarWidth = 20;
// A drawn line is redrawn at most this often; plain lines come at most once
// a second. The last state is always shown.
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
constexpr auto kLineEvery = std::chrono::seconds(1);

std::string OneDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string CountOf(size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string ByteCountText(uint64_t bytes) {
  constexpr const char* kUnits[] = {"kB", "MB", "GB", "TB"};
  if (bytes < 1000) return std::to_string(bytes) + " B";
  double value = static_cast<double>(bytes) / 1000;
  size_t unit = 0;
  // The limit is 999.95, not 1000, because one decimal would round anything above it to "1000.0".
  // So 999960 bytes become 999.96, then 0.99996, and print as "1.0 MB". Past the last unit the
  // number simply grows.
  while (value >= 999.95 && unit + 1 < std::size(kUnits)) {
    value /= 1000;
    ++unit;
  }
  return OneDecimal(value) + " " + kUnits[unit];
}

std::string DurationText(double seconds) {
  if (seconds < 10) return OneDecimal(seconds) + " s";
  // Rounded before the unit is chosen, so 59.7 seconds give "1 min 0 s" and not "60 s".
  const auto whole = static_cast<uint64_t>(std::llround(seconds));
  if (whole < 60) return std::to_string(whole) + " s";
  if (whole < 3600) return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
  return std::to_string(whole / 3600) + " h " + std::to_string(whole % 3600 / 60) + " min";
}

ConsoleFeedback::ConsoleFeedback(const BatchOptions& options, bool terminal, std::FILE* out)
    : options_(options), out_(out) {
  // Quiet wins over --progress. Without --progress, output that is not a terminal gets no progress
  // at all.
  if (options.verbosity == Verbosity::Quiet)
    progress_ = Progress::None;
  else if (options.progress)
    progress_ = terminal ? Progress::Drawn : Progress::Lines;
  else
    progress_ = terminal ? Progress::Drawn : Progress::None;
}

// Wipes a bar left on screen when the run ends without Finished().
ConsoleFeedback::~ConsoleFeedback() { ClearDrawn(); }

// The buffer sets no put area, so single characters arrive here and take the same path as longer
// text.
ConsoleFeedback::LineBuffer::int_type ConsoleFeedback::LineBuffer::overflow(int_type c) {
  if (c == traits_type::eof()) return traits_type::not_eof(c);
  const char character = traits_type::to_char_type(c);
  xsputn(&character, 1);
  return c;
}

// Text waits in pending_ until its line feed, so a message streamed in several pieces reaches
// Line() whole and other output can't split it.
std::streamsize ConsoleFeedback::LineBuffer::xsputn(const char* text, std::streamsize count) {
  for (std::streamsize i = 0; i < count; ++i) {
    if (text[i] != '\n') {
      pending_ += text[i];
      continue;
    }
    owner_.Line(pending_);
    pending_.clear();
  }
  return count;
}

void ConsoleFeedback::Line(const std::string& line) {
  ClearDrawn();
  const std::string text = line + '\n';
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fflush(out_);
  // This redraw obeys the interval too, so the bar may stay away until a later update. After
  // Finished() it is not drawn again, which leaves the summary as the last line.
  if (progress_ == Progress::Drawn && settled_ > 0 && !finished_) ShowProgress(false);
}

void ConsoleFeedback::Counted(size_t total, bool all) {
  total_ = total;
  allCounted_ = all;
}

void ConsoleFeedback::Settled(const SettledSource& source) {
  ++settled_;
  switch (source.status) {
    case SettledSource::Status::Done: ++done_; break;
    case SettledSource::Status::Failed: ++failed_; break;
    case SettledSource::Status::DoneBefore: ++doneBefore_; break;
    case SettledSource::Status::Exists: ++existing_; break;
  }
  bytesIn_ += source.sourceBytes;
  bytesOut_ += source.resultBytes;
  if (options_.verbosity == Verbosity::Verbose) {
    // An empty line means there is nothing to say, as for a failed source or one that a dry run
    // would convert.
    const std::string line = VerboseLine(source);
    if (!line.empty()) Line(line);
  }
  ShowProgress(false);
}

void ConsoleFeedback::Finished() {
  if (finished_) return;
  // Must come before finished_ is set, since ShowProgress() does nothing afterwards.
  ShowProgress(true);
  finished_ = true;
  // The line feed keeps the final bar on screen. Setting the width to 0 then stops Line() from
  // blanking the summary's own line.
  if (progress_ == Progress::Drawn && drawnWidth_ > 0) {
    std::fputc('\n', out_);
    drawnWidth_ = 0;
  }
  if (options_.verbosity != Verbosity::Quiet) Line(SummaryText());
}

std::string ConsoleFeedback::VerboseLine(const SettledSource& source) const {
  switch (source.status) {
    case SettledSource::Status::Done: {
      if (options_.dryRun) return {};
      std::string line = std::string(kPrefix) + source.source + " -> " +
                         (source.result.empty() ? std::string("standard output") : source.result) + " (" +
                         std::to_string(source.width) + " x " + std::to_string(source.height) + " " + source.format +
                         ", " + ByteCountText(source.resultBytes);
      return line + (source.replaced ? ", replaced)" : ")");
    }
    case SettledSource::Status::DoneBefore:
      return std::string(kPrefix) + source.source + ": skipped, done by an earlier run";
    case SettledSource::Status::Exists:
      return std::string(kPrefix) + source.source + ": skipped, " + source.result + " exists";
    case SettledSource::Status::Failed: break;
  }
  return {};
}

// "12/40 files, 3.1 files/s, 9 s left"; a total still being counted is
// written "12/40+".
std::string ConsoleFeedback::ProgressText() const {
  const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
  // Sources may settle before they are counted, so the larger number is used and the text never
  // shows more files done than there are.
  const size_t total = std::max(total_, settled_);
  std::string text = std::to_string(settled_) + "/" + std::to_string(total) + (allCounted_ ? "" : "+") + " files";
  if (seconds > 0 && settled_ > 0) {
    const double rate = static_cast<double>(settled_) / seconds;
    text += ", " + (rate < 10 ? OneDecimal(rate) : std::to_string(std::llround(rate))) + " files/s";
    // The rate is the average since construction. With 10 of 40 files done in 5 seconds it is 2.0
    // a second, and the other 30 need 15 s. While the total is still growing no time is given.
    if (allCounted_ && settled_ < total) text += ", " + DurationText(static_cast<double>(total - settled_) / rate) + " left";
  }
  return text;
}

void ConsoleFeedback::ShowProgress(bool last) {
  if (progress_ == Progress::None || finished_) return;
  const Clock::time_point now = Clock::now();
  // A shown_ still at its initial value means nothing has been shown, so the first update is not
  // held back. The last one ignores the interval.
  if (!last && now - shown_ < (progress_ == Progress::Drawn ? kRedrawEvery : kLineEvery) && shown_ != Clock::time_point{})
    return;
  shown_ = now;
  if (progress_ == Progress::Lines) {
    const std::string line = std::string(kPrefix) + ProgressText() + '\n';
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fflush(out_);
    return;
  }
  const size_t total = std::max(total_, settled_);
  // 12 of 40 files fill 12 * 20 / 40 = 6 places. The total is never below settled_, so `filled` is
  // at most kBarWidth and the subtraction below can't wrap round.
  const size_t filled = total == 0 ? 0 : settled_ * kBarWidth / total;
  std::string text = "[" + std::string(filled, '#') + std::string(kBarWidth - filled, ' ') + "] " + ProgressText();
  const size_t width = text.size();
  // Spaces cover what a longer earlier text left behind: 55 characters over 60 get 5 more.
  if (width < drawnWidth_) text += std::string(drawnWidth_ - width, ' ');
  text.insert(0, "\r");
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fflush(out_);
  drawnWidth_ = width;
}

void ConsoleFeedback::ClearDrawn() {
  // A width of 0 means that no bar is on the line, so there is nothing to wipe.
  if (progress_ != Progress::Drawn || drawnWidth_ == 0) return;
  const std::string blank = "\r" + std::string(drawnWidth_, ' ') + "\r";
  std::fwrite(blank.data(), 1, blank.size(), out_);
  drawnWidth_ = 0;
}

// "12 done, 1 failed, 3 skipped (2 done before, 1 result exists); 45.2 MB
// in, 3.1 MB out; 4.2 s".
std::string ConsoleFeedback::SummaryText() const {
  const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
  std::string text = std::string(kPrefix) + (options_.dryRun ? "dry run: " : "") + std::to_string(done_) +
                     (options_.dryRun ? " to do, " : " done, ") + std::to_string(failed_) + " failed, " +
                     std::to_string(doneBefore_ + existing_) + " skipped";
  if (doneBefore_ + existing_ > 0) {
    std::string why;
    if (doneBefore_ > 0) why = std::to_string(doneBefore_) + " done before";
    // The comma is added only after a first reason, so two existing results alone read "(2 results
    // exist)".
    if (existing_ > 0) why += (why.empty() ? "" : ", ") + CountOf(existing_, "result exists", "results exist");
    text += " (" + why + ")";
  }
  text += "; " + ByteCountText(bytesIn_) + " in, ";
  text += options_.dryRun ? std::string("nothing written") : ByteCountText(bytesOut_) + " out";
  return text + "; " + DurationText(seconds);
}

}  // namespace talvik
