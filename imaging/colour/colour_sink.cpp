/*
 * Passes rows to the next sink, converted through one reused row buffer when the step yields a
 * transform, and otherwise handed on without a copy.
 */
#include "imaging/colour/colour_sink.h"

namespace talvik {

ColourSink::ColourSink(const ColourStep& step, const RowLayout& rows, RowSink& next)
    : transform_(step.ResultTransform()), width_(rows.width), next_(next) {
  if (transform_) converted_.resize(rows.RowBytes());
}

void ColourSink::WriteRow(const uint8_t* row) {
  if (!transform_) {
    next_.WriteRow(row);
    return;
  }
  transform_->Convert(row, converted_.data(), width_);
  next_.WriteRow(converted_.data());
}

}  // namespace talvik
