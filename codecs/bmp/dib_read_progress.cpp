/*
 * Turns finished lines into progress reports, passing continue_ along with each so that the
 * receiver can clear it.
 */
#include "codecs/bmp/dib_read_progress.h"

namespace talvik {

namespace {

constexpr char kProgressMessage[] = "reading BMP pixels";
constexpr uint8_t kDonePercent = 100;

}  // namespace

void DibReadProgress::Start() {
  continue_ = true;
  handler_.ReportProgress(ProgressPhase::phaseStarting, 0, false, Rect{}, "", continue_);
}

void DibReadProgress::LineDone(int row, int width, int height) {
  // Rows count down to 0, so height - row lines are done: of 4 lines, row 3 gives 25 and row 0
  // gives 100.
  const auto percent = static_cast<uint8_t>(static_cast<double>(height - row) / height * kDonePercent);
  handler_.ReportProgress(ProgressPhase::phaseRunning, percent, false, Rect{0, 0, width - 1, height - 1 - row}, kProgressMessage,
                          continue_);
}

void DibReadProgress::End() { handler_.ReportProgress(ProgressPhase::phaseEnding, kDonePercent, false, Rect{}, "", continue_); }

}  // namespace talvik
