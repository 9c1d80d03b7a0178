/*
 * Runs the fixed steps around a codec's virtual hooks. A read passes through CanRead and
 * InternalOpen in Open, then InternalRead in ReadOpened, with opened_ carrying the stream from one
 * half to the other. While InternalRead or InternalWrite runs, stream_ and image_ point at what it
 * works on, and HandlerBinding clears them afterwards, even when the hook throws.
 */
#include "imaging/image_handler.h"

#include <stdexcept>
#include <utility>

#include "imaging/error_texts.h"
#include "imaging/exception.h"
#include "imaging/memory_image.h"

namespace talvik {

namespace {

// Resets a handler's Stream and Image on every exit path.
class HandlerBinding {
public:
  // Holds references to the handler's own pointers, so values assigned after construction are
  // cleared too.
  HandlerBinding(Stream*& stream, AbstractImage*& image) : stream_(stream), image_(image) {}
  ~HandlerBinding() {
    stream_ = nullptr;
    image_ = nullptr;
  }
  HandlerBinding(const HandlerBinding&) = delete;
  HandlerBinding& operator=(const HandlerBinding&) = delete;

private:
  Stream*& stream_;
  AbstractImage*& image_;
};

}  // namespace

void RaiseWrongImageFormat() { throw ImageException("Wrong image format"); }

void ImageHandler::ReportProgress(ProgressPhase phase, uint8_t percent, bool redrawNow, const Rect& rect,
                                  const std::string& message, bool& continueFlag) {
  if (OnProgress)
    OnProgress(this, phase, percent, redrawNow, rect, message, continueFlag);
  else if (image_ != nullptr)
    image_->ReportProgress(this, phase, percent, redrawNow, rect, message, continueFlag);
}

ImageReader::ImageReader()
    : DefaultImageClass([](int width, int height) { return std::make_unique<MemoryImage>(width, height); }) {}

AbstractImage& ImageReader::ReadImage(Stream* stream, AbstractImage& image) {
  if (stream == nullptr) RaiseImageError(StrNoStream);
  if (image.PaletteMode()) image.GetPalette()->Clear();
  Open(*stream);
  return ReadOpened(image);
}

void ImageReader::Open(Stream& stream) {
  // Cleared first, so that a failed check or header read leaves nothing for ReadOpened to pick up.
  opened_ = nullptr;
  if (!CanRead(&stream)) RaiseWrongImageFormat();
  HandlerBinding binding(stream_, image_);
  stream_ = &stream;
  InternalOpen(stream);
  opened_ = &stream;
}

AbstractImage& ImageReader::ReadOpened(AbstractImage& image) {
  if (opened_ == nullptr) throw std::logic_error("an image reader read before it was opened");
  // Taken out before reading, so one Open allows one read, even when InternalRead throws.
  Stream& stream = *std::exchange(opened_, nullptr);
  HandlerBinding binding(stream_, image_);
  stream_ = &stream;
  image_ = &image;
  // Needed here as well for callers that use Open and ReadOpened directly.
  if (image.PaletteMode()) image.GetPalette()->Clear();
  InternalRead(stream, image);
  return image;
}

Point ImageReader::OpenedSize() const { return Point{-1, -1}; }

void ImageReader::InternalOpen(Stream&) {}

std::unique_ptr<AbstractImage> ImageReader::ReadImage(Stream* stream) {
  if (stream == nullptr) RaiseImageError(StrNoStream);
  // Starts at 0 by 0, so InternalRead has to give the image its size.
  std::unique_ptr<AbstractImage> image = DefaultImageClass(0, 0);
  ReadImage(stream, *image);
  return image;
}

bool ImageReader::CanRead(Stream* stream) {
  if (stream == nullptr) RaiseImageError(StrNoStream);
  const bool wasUnset = stream_ == nullptr;
  stream_ = stream;
  bool result = false;
  try {
    result = InternalCheck(*stream);
  } catch (...) {
    if (wasUnset) stream_ = nullptr;
    throw;
  }
  if (wasUnset) stream_ = nullptr;
  return result;
}

Point ImageReader::PeekImageSize(Stream&) { return Point{-1, -1}; }

void ImageWriter::WriteImage(Stream* stream, AbstractImage* image) {
  if (image == nullptr) RaiseImageError(StrNoImageToWrite);
  if (stream == nullptr) RaiseImageError(StrNoStream);
  HandlerBinding binding(stream_, image_);
  stream_ = stream;
  image_ = image;
  // Both pointers are checked before this, because the old content is gone from here on, even if
  // InternalWrite throws.
  stream->SetPosition(0);
  stream->SetSize(0);
  InternalWrite(*stream, *image);
}

}  // namespace talvik
