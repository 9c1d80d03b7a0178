// A request's source file, opened once for its road: its format found (by
// the extension of its name, as the window finds it, or by its first bytes,
// as talvik-batch does) and its header read, which tells the plan its size
// (road/file_plan.h) before anything is decoded.
//
// The resampling road reads the file as a source of rows, streamed where the
// format and the file allow it (a file decoded whole is decoded only when
// its rows are first asked for). The window's road opens it with the
// picture codec of the window's class for the format, or, for a format the
// window has no class for, as rows that are stored in a bitmap. Either way
// nothing more than the header is read before the plan is made, so that
// talvik-batch holds no more than that while it waits for the memory the
// plan tells.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "codecs/format_description.h"
#include "codecs/picture_codec.h"
#include "imaging/file_stream.h"
#include "imaging/image_source.h"
#include "platform/picture.h"
#include "road/resize_request.h"

namespace talvik {

class SourceFile {
public:
  // Opens the request's source for its road (UsesResampling), or takes its
  // stream, and reads the header. Raises what finding the format raises (road/source_format.h),
  // "Unable to open file "<path>"", and the readers' messages about the
  // header.
  explicit SourceFile(const ResizeRequest& request);
  ~SourceFile();
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;

  const FormatDescription& Format() const { return *format_; }
  // The file's bytes.
  uint64_t FileBytes() const { return fileBytes_; }
  // The image's size as the header tells it, before any shrinking while
  // decoding and before the orientation is applied.
  uint32_t Width() const;
  uint32_t Height() const;

  // The resampling road: the rows, and what the source knows besides them
  // (its orientation, colours, metadata). A file that does not stream is
  // decoded whole at the first question about the rows' layout or rows.
  ImageSource& Rows() { return *rows_; }
  // What the source's decoder keeps whole beside its rows
  // (ImageSource::HeldBytes); 0 where the picture codec decodes it.
  uint64_t HeldBytes() const { return rows_ ? rows_->HeldBytes() : 0; }

  // The thumbnail road: the file's frames, when it holds more than one
  // (its format reads animations, and its rows say it may); null
  // otherwise. Opened at the first call, once; the rows are then not read.
  FrameSource* Frames();
  // Lets the frames go, for a road that makes a still result, which then
  // reads the rows.
  void DropFrames();

  // The window's road: the whole picture, decoded into a picture of the
  // window's class for the format (or a bitmap of its rows, which may hold
  // only as many pixels as the file's bytes can fill: "Image too large for
  // its file"). The repairs its decoder made go into `warnings`, in the
  // user's words. Once.
  void LoadPicture(Picture& picture, std::vector<std::string>& warnings);

private:
  const FormatDescription* format_ = nullptr;
  uint64_t fileBytes_ = 0;
  // Read as the decoders go; it outlives them.
  std::shared_ptr<Stream> file_;
  std::unique_ptr<PictureDecoder> picture_;
  std::unique_ptr<ImageSource> rows_;
  int64_t start_ = 0;
  int64_t rowsPosition_ = 0;  // where the rows' reader left the file
  bool framesOpened_ = false;
  std::unique_ptr<FrameSource> frames_;
};

}  // namespace talvik
