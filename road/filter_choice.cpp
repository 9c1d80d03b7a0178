/*
 * Settles the filter once, at construction, and keeps the probe when one was needed to decide.
 */
#include "road/filter_choice.h"

namespace talvik {

bool ChoosesFilterByContent(const ResizeRequest& request, bool shrinks) {
  return request.filterByContent && shrinks && request.filter != ResampleFilter::Nearest;
}

bool Shrinks(const RowLayout& source, uint32_t width, uint32_t height) {
  return width <= source.width && height <= source.height &&
         uint64_t{width} * height < uint64_t{source.width} * source.height;
}

FilterChoice::FilterChoice(const ResizeRequest& request, RowSource& rows, uint32_t width, uint32_t height)
    : rows_(rows), filter_(request.filter) {
  // Equal sizes fail the strict pixel count test in Shrinks, so the probe below cannot overrule
  // Nearest.
  if (width == rows.Layout().width && height == rows.Layout().height) filter_ = ResampleFilter::Nearest;
  if (!ChoosesFilterByContent(request, Shrinks(rows.Layout(), width, height))) return;
  probe_.emplace(rows);
  if (probe_->IsFlatArt()) filter_ = ResampleFilter::Box;
}

}  // namespace talvik
