// The size of a request's result: from the geometry or the size texts and
// the source's size, and, before anything is decoded, from the source
// file's header alone.
#pragma once

#include <optional>

#include "road/geometry.h"
#include "road/resize_request.h"
#include "road/thumbnail_source.h"

namespace talvik {

// The EXIF orientation the resampling road gives the source: the file's
// with a geometry (unless the request keeps the stored order), as stored
// otherwise.
int AppliedOrientation(const ResizeRequest& request, const ThumbnailSource& source);

// The result of the resampling road, upright: the geometry's size for the
// upright source, or the size texts' (EConvertError when they are not
// numbers).
TargetSize ThumbnailResultSize(const ResizeRequest& request, const ThumbnailSource& source);

// The result's size as the road will make it, told by the size texts and
// the source file's header (the source opened, not decoded). Raises
// EConvertError where a size text is not a number.
TargetSize PlannedResultSize(const ResizeRequest& request, const ThumbnailSource& source);

// The result's size and format before the file is opened; nothing where
// the size texts and the header cannot tell them (a file that cannot be
// read, a size text that is not a number): the road then raises its own
// message.
struct PlannedResult {
  TargetSize size;
  const FormatDescription* format = nullptr;
};
std::optional<PlannedResult> PlanResult(const ResizeRequest& request);

}  // namespace talvik
