// The thumbnail road of an animation kept as one: every frame, as its
// reader composes it on the canvas, cut to the plan's window, resampled,
// framed (padded, or cut to the box) and handed to the result's animation
// encoder with its time, one frame after another; the loop count is kept.
// Beside the reader's canvases and the encoder's frames so far, one result
// frame is held. The frames are taken as sRGB and keep no metadata.
#pragma once

#include "road/encoded_result.h"
#include "road/file_plan.h"
#include "road/resize_request.h"
#include "road/source_file.h"

namespace talvik {

void AnimateToMemory(const ResizeRequest& request, SourceFile& source, const FilePlan& plan, EncodedResult& result);

}  // namespace talvik
