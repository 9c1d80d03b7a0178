// Opening a WebP file as a source of rows.
#pragma once

#include <memory>

#include "imaging/image_source.h"
#include "imaging/stream.h"

namespace talvik {

// A still picture streams through the incremental decoder; an animation
// gives its first frame. The source's info holds the ICC profile, the EXIF
// and XMP blocks and the EXIF orientation. Raises "Wrong image format" for
// a stream that is no WebP file and the library's reason for a file it
// refuses.
std::unique_ptr<ImageSource> OpenWebpSource(Stream& stream);

}  // namespace talvik
