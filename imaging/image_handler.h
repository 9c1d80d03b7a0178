// Base classes of every codec. A reader is driven by ReadImage (check, then
// read); a writer by WriteImage, which always replaces the stream's content.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "imaging/abstract_image.h"
#include "imaging/progress.h"
#include "imaging/stream.h"

namespace talvik {

struct Point {
  int32_t x = 0;
  int32_t y = 0;
};

class ImageHandler {
public:
  virtual ~ImageHandler() = default;

  // Set only while a read or write runs.
  Stream* GetStream() const { return stream_; }
  AbstractImage* GetImage() const { return image_; }

  // Calls OnProgress with the handler as sender, or else the attached image's
  // ReportProgress; nothing when neither is there.
  virtual void ReportProgress(ProgressPhase phase, uint8_t percent, bool redrawNow, const Rect& rect,
                              const std::string& message, bool& continueFlag);

  ImageProgressEvent OnProgress;

protected:
  ImageHandler() = default;

  Stream* stream_ = nullptr;
  AbstractImage* image_ = nullptr;
};

// Raises ImageException "Wrong image format", the refusal of a stream whose
// first bytes do not belong to the reader's format.
[[noreturn]] void RaiseWrongImageFormat();

class ImageReader : public ImageHandler {
public:
  using ImageFactory = std::function<std::unique_ptr<AbstractImage>(int width, int height)>;

  ImageReader();

  // Reads from the stream's current position into image. Raises "No stream to
  // write to" without a stream and "Wrong image format" when the check fails.
  // The same as Open and ReadOpened.
  AbstractImage& ReadImage(Stream* stream, AbstractImage& image);
  // The first half of a read: the check of the stream's first bytes, and
  // the header where the format's reader reads it before the image
  // (OpenedSize then tells the image's size). Raises as ReadImage does. The
  // stream must outlive the read.
  void Open(Stream& stream);
  // The second half, once after Open: the image into `image`.
  AbstractImage& ReadOpened(AbstractImage& image);
  // After Open: the image's size as the header told it; (-1, -1) where the
  // reader reads its header only with the image.
  virtual Point OpenedSize() const;
  // The same into a new image of DefaultImageClass.
  std::unique_ptr<AbstractImage> ReadImage(Stream* stream);
  bool CanRead(Stream* stream);
  // Size of the image in the stream without reading it; (-1, -1) when unknown.
  virtual Point PeekImageSize(Stream& stream);

  ImageFactory DefaultImageClass;

protected:
  virtual void InternalRead(Stream& stream, AbstractImage& image) = 0;
  virtual bool InternalCheck(Stream& stream) = 0;
  // After a check that passed: reads what comes before the image, so that
  // InternalRead goes on from there. The default reads nothing.
  virtual void InternalOpen(Stream& stream);

private:
  Stream* opened_ = nullptr;
};

class ImageWriter : public ImageHandler {
public:
  // Raises "No image to write" / "No stream to write to"; empties the stream
  // (position 0, size 0) before InternalWrite.
  void WriteImage(Stream* stream, AbstractImage* image);

protected:
  virtual void InternalWrite(Stream& stream, AbstractImage& image) = 0;
};

}  // namespace talvik
