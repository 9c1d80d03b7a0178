// A source file opened for the resampling road: its format found (by name
// or by content, as the request says) and its image opened as a source of
// rows, streamed where the format and the file allow it. A file decoded
// whole is decoded only when its rows are first asked for, so that its size
// and the memory it needs are known before.
#pragma once

#include <cstdint>
#include <memory>

#include "codecs/format_description.h"
#include "imaging/file_stream.h"
#include "imaging/image_source.h"
#include "road/resize_request.h"

namespace talvik {

class ThumbnailSource {
public:
  // Opens the request's source and reads what comes before its pixels.
  // Raises what finding the format raises (road/source_format.h), "Unable
  // to open file "<path>"", and the readers' messages.
  explicit ThumbnailSource(const ResizeRequest& request);

  const FormatDescription& Format() const { return *format_; }
  // The image's size as stored, before any shrinking while decoding.
  uint32_t Width() const { return source_->StoredWidth(); }
  uint32_t Height() const { return source_->StoredHeight(); }
  // The orientation (1 to 8) still to be applied to the rows.
  int Orientation() const { return source_->Info().orientation; }
  // Whether the rows come from a whole decode rather than straight from
  // the file, and whether a streamed file is absorbed whole into the
  // decoder's buffers before its first row.
  bool DecodedWhole() const { return source_->DecodesWhole(); }
  bool AbsorbedWhole() const { return source_->AbsorbsWhole(); }

  // The rows; a file that does not stream is decoded whole at the first
  // question about them.
  ImageSource& Rows() { return *source_; }

private:
  // The stream outlives the source that reads it.
  std::unique_ptr<FileStream> file_;
  const FormatDescription* format_ = nullptr;
  std::unique_ptr<ImageSource> source_;
};

}  // namespace talvik
