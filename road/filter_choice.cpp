#include "road/filter_choice.h"

namespace talvik {

bool ChoosesFilterByContent(const ResizeRequest& request, bool shrinks) {
  return request.filterByContent && shrinks && request.filter != ResampleFilter::Nearest;
}

bool Shrinks(const RowLayout& source, uint32_t width, uint32_t height) {
  return width <= source.width && height <= source.height &&
         uint64_t{width} * height < uint64_t{source.width} * source.height;
}

FilterChoice::FilterChoice(const ResizeRequest& request, RowSource& rows, bool shrinks)
    : rows_(rows), filter_(request.filter) {
  if (!ChoosesFilterByContent(request, shrinks)) return;
  probe_.emplace(rows);
  if (probe_->IsFlatArt()) filter_ = ResampleFilter::Box;
}

}  // namespace talvik
