// The filter a thumbnail is resampled with, and the rows it reads. Asked
// for the default filter, a shrinking road looks at the source first: flat
// art (screenshots, diagrams, text) is shrunk with the box filter, which
// averages the pixels each result pixel covers and so adds no ringing
// around edges and few new levels (crisper, and far fewer bytes as PNG);
// photographs keep the default. A result of the rows' own size mixes no
// pixels whatever the filter: it takes one tap, which copies them exactly.
#pragma once

#include <optional>

#include "imaging/resample/flat_art_probe.h"
#include "imaging/resample/resample_filter.h"
#include "imaging/row_source.h"
#include "road/resize_request.h"

namespace talvik {

class FilterChoice {
public:
  // For rows made width x height; reads ahead in `rows` when the filter is
  // chosen by content.
  FilterChoice(const ResizeRequest& request, RowSource& rows, uint32_t width, uint32_t height);

  ResampleFilter Filter() const { return filter_; }
  // The rows to resample: `rows`, or the probe that read ahead in them.
  RowSource& Rows() { return probe_ ? *probe_ : rows_; }

private:
  RowSource& rows_;
  std::optional<FlatArtProbe> probe_;
  ResampleFilter filter_;
};

// Whether the request chooses its filter by content for a shrinking road.
bool ChoosesFilterByContent(const ResizeRequest& request, bool shrinks);

// Whether a road to the given size makes the rows fewer and none wider.
bool Shrinks(const RowLayout& source, uint32_t width, uint32_t height);

}  // namespace talvik
