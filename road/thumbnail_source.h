// A source file opened for the resampling road: its rows are streamed where
// the format allows (JPEG files, PNG files that are not interlaced) and come
// from a whole decode otherwise (BMP files, interlaced PNG files).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "imaging/file_stream.h"
#include "imaging/raster_row_source.h"
#include "imaging/row_source.h"
#include "platform/picture.h"

namespace talvik {

class JpegRowDecoder;

class ThumbnailSource {
public:
  // Opens the file and reads what comes before its pixels; a file decoded
  // whole is decoded when its rows are first asked for, so that its size is
  // known before. Raises what loading the file as a picture raises
  // ("Unknown picture extension", "Unable to open file "<path>"", the
  // readers' messages).
  explicit ThumbnailSource(const std::string& path);
  ~ThumbnailSource();
  ThumbnailSource(const ThumbnailSource&) = delete;
  ThumbnailSource& operator=(const ThumbnailSource&) = delete;

  // The image's size as stored, before any shrinking while decoding.
  uint32_t Width() const { return width_; }
  uint32_t Height() const { return height_; }
  // The EXIF orientation of a JPEG file (1 to 8); 1 for other files.
  int Orientation() const;
  // Whether the rows come from a whole decode (BMP, interlaced PNG) rather
  // than straight from the file.
  bool DecodedWhole() const { return !streamed_; }
  // Whether a streamed JPEG file is absorbed whole into the library's
  // coefficients before its first row (a progressive file).
  bool AbsorbedWhole() const;

  // Lets a JPEG file decode at the smallest of 1/8, 1/4 and 1/2 that still
  // gives at least minWidth x minHeight; other files decode at full size.
  // Only before the first row.
  void ShrinkWhileDecoding(uint64_t minWidth, uint64_t minHeight);

  // The rows; a file that does not stream is decoded whole at the first call.
  RowSource& Rows();

private:
  // False when the file cannot stream and must be decoded whole.
  bool OpenStream(Graphic& kind);
  // The size from the header of a file that is decoded whole; false when
  // the header cannot tell it.
  bool PeekSize(Graphic& kind);
  void DecodeWhole();

  std::string path_;
  bool streamed_ = false;
  std::unique_ptr<FileStream> file_;
  std::unique_ptr<RowSource> rows_;
  JpegRowDecoder* jpeg_ = nullptr;  // rows_ of a JPEG file
  Picture whole_;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
};

}  // namespace talvik
