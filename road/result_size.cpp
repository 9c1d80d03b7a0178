/*
 * Works out a result's size from the opened source's header values. The resampling road measures
 * the source upright, the other road as stored. PlanResult opens the source itself and turns any
 * failure into an empty answer.
 */
#include "road/result_size.h"

#include "imaging/orientation.h"
#include "road/integer_text.h"

namespace talvik {

int AppliedOrientation(const ResizeRequest& request, const ThumbnailSource& source) {
  return request.geometry && request.applyOrientation ? source.Orientation() : kOrientationAsStored;
}

TargetSize ThumbnailResultSize(const ResizeRequest& request, const ThumbnailSource& source) {
  // A geometry must fit the picture as it will be seen: a stored 400x300 with EXIF orientation 6
  // is measured as 300x400.
  const bool swaps = SwapsSides(AppliedOrientation(request, source));
  const uint32_t width = swaps ? source.Height() : source.Width();
  const uint32_t height = swaps ? source.Width() : source.Height();
  if (request.geometry) return SizeForGeometry(*request.geometry, width, height);
  return {static_cast<uint64_t>(SideFromText(request.widthText, static_cast<int>(width))),
          static_cast<uint64_t>(SideFromText(request.heightText, static_cast<int>(height)))};
}

TargetSize PlannedResultSize(const ResizeRequest& request, const ThumbnailSource& source) {
  if (UsesResampling(request)) return ThumbnailResultSize(request, source);
  return {static_cast<uint64_t>(SideFromText(request.widthText, static_cast<int>(source.Width()))),
          static_cast<uint64_t>(SideFromText(request.heightText, static_cast<int>(source.Height())))};
}

std::optional<PlannedResult> PlanResult(const ResizeRequest& request) {
  try {
    const ThumbnailSource source(request);
    // ResultFormat raises too, so a requested format that cannot be written also ends as nothing.
    return PlannedResult{PlannedResultSize(request, source), &ResultFormat(request, source.Format())};
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace talvik
