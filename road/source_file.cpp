/*
 * Keeps one stream open and reads it through a picture codec or a source of rows, as the
 * constructor chose; the later methods branch on which is set. Frames() moves the same stream, so
 * it notes where the rows' reader stood, and DropFrames() must put that back before rows are read.
 * LoadPicture() decodes through whichever reader was opened.
 */
#include "road/source_file.h"

#include "codecs/format_registry.h"
#include "imaging/size_limits.h"
#include "platform/file_names.h"
#include "platform/picture_classes.h"
#include "road/rows_to_bitmap.h"
#include "road/source_format.h"

namespace talvik {

SourceFile::SourceFile(const ResizeRequest& request) {
  const FormatDescription* named = FormatFromName(request);
  if (request.sourceStream)
    file_ = request.sourceStream;
  else
    file_ = std::make_shared<FileStream>(PathFromUtf8(request.sourcePath), FileMode::OpenRead);
  fileBytes_ = static_cast<uint64_t>(file_->Size());
  format_ = &SourceFormat(named, *file_);
  // Taken before a reader moves the stream, so that Frames() can begin at the picture even in a
  // stream handed over partway.
  start_ = file_->Position();
  const PictureCodec* codec = PictureCodecOf(*format_);
  if (!UsesResampling(request) && codec != nullptr)
    picture_ = codec->open(*file_);
  else
    rows_ = format_->openSource(*file_);
}

FrameSource* SourceFile::Frames() {
  if (framesOpened_) return frames_.get();
  // Set before the checks, so a null answer is remembered too.
  framesOpened_ = true;
  if (!rows_ || format_->openFrames == nullptr || !rows_->MayHoldFrames()) return nullptr;
  rowsPosition_ = file_->Position();
  file_->SetPosition(start_);
  frames_ = format_->openFrames(*file_);
  // A single frame is a still picture: the position is restored and the answer is null.
  if (frames_->FrameCount() < 2) DropFrames();
  return frames_.get();
}

void SourceFile::DropFrames() {
  if (!frames_) return;
  // The frames' reader goes first, then the stream returns to the rows' reader.
  frames_.reset();
  file_->SetPosition(rowsPosition_);
}

SourceFile::~SourceFile() = default;

uint32_t SourceFile::Width() const { return picture_ ? picture_->Width() : rows_->StoredWidth(); }

uint32_t SourceFile::Height() const { return picture_ ? picture_->Height() : rows_->StoredHeight(); }

void SourceFile::LoadPicture(Picture& picture, std::vector<std::string>& warnings) {
  std::unique_ptr<Graphic> graphic;
  if (picture_) {
    graphic = CreatePictureOfFormat(*format_);
    graphic->LoadFrom(*picture_);
    warnings = graphic->LoadWarnings();
  } else {
    auto bitmap = std::make_unique<Bitmap>();
    // The picture is held whole, twice with the bitmap it is drawn into:
    // only as large as the file's bytes can fill.
    CheckHeldPixels(rows_->StoredWidth(), rows_->StoredHeight(), fileBytes_);
    RowsIntoBitmap(*rows_, *bitmap);
    warnings = rows_->Info().warnings;
    graphic = std::move(bitmap);
  }
  picture.SetGraphic(std::move(graphic));
}

}  // namespace talvik
