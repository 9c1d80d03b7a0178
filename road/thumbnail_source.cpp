/*
 * Opens a source in a fixed order: format by name, file, format by content, then the image reader
 * on that stream.
 */
#include "road/thumbnail_source.h"

#include "platform/file_names.h"
#include "road/source_format.h"

namespace talvik {

ThumbnailSource::ThumbnailSource(const ResizeRequest& request) {
  const FormatDescription* named = FormatFromName(request);
  file_ = std::make_unique<FileStream>(PathFromUtf8(request.sourcePath), FileMode::OpenRead);
  format_ = &SourceFormat(named, *file_);
  source_ = format_->openSource(*file_);
}

}  // namespace talvik
