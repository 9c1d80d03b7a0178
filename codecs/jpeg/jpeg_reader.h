// The JPEG reader: decodes sequential and progressive files in grey, YCbCr,
// RGB, CMYK and YCCK with libjpeg and stores every pixel as a colour whose
// channels are the 8-bit samples x 256. Markers the library does not need for
// decoding (EXIF, colour profiles, comments, density) are ignored.
#pragma once

#include <cstdint>
#include <memory>

#include "codecs/jpeg/copy_rest_of_stream.h"
#include "codecs/jpeg/cmyk_color.h"
#include "codecs/jpeg/jpeg_decoder.h"
#include "codecs/jpeg/jpeg_warnings.h"
#include "imaging/image_handler.h"
#include "imaging/memory_stream.h"

namespace talvik {

// The decoded image is 1 / 2^n of the file's size.
enum class JpegScale { Full, Half, Quarter, Eighth };

class JpegReader : public ImageReader {
public:
  JpegReader();
  ~JpegReader() override;

  JpegSpeed SpeedMode() const { return speedMode_; }
  void SetSpeedMode(JpegSpeed mode) { speedMode_ = mode; }
  // Also the value the reader chose itself from the minimums in the last read.
  JpegScale ScaleDown() const { return scaleDown_; }
  void SetScaleDown(JpegScale scale) { scaleDown_ = scale; }
  bool BlockSmoothing() const { return blockSmoothing_; }
  void SetBlockSmoothing(bool on) { blockSmoothing_ = on; }
  // With both minimums above 0, a file larger than them is scaled down as far
  // as it stays at least this large (by whole powers of two, at most 1/8).
  int32_t MinimumWidth() const { return minimumWidth_; }
  void SetMinimumWidth(int32_t width) { minimumWidth_ = width; }
  int32_t MinimumHeight() const { return minimumHeight_; }
  void SetMinimumHeight(int32_t height) { minimumHeight_ = height; }

  // Results of the last read that reached the file's header.
  bool IsGrayscale() const { return isGrayscale_; }
  bool IsProgressive() const { return isProgressive_; }
  // The kinds of the library's warnings about damaged data in the last read.
  JpegWarnings Warnings() const { return warnings_; }
  // After Open: the file's unscaled size.
  Point OpenedSize() const override;

  // The file's unscaled size, read from the stream's position; (-1, -1) when
  // no bytes are left. Raises "JPEG error" for a header the library rejects.
  Point PeekImageSize(Stream& stream) override;

protected:
  // Reads the header of a memory stream in place from its first byte, of
  // any other stream from a copy of its rest.
  void InternalOpen(Stream& stream) override;
  // Decodes the file whose header InternalOpen read.
  void InternalRead(Stream& stream, AbstractImage& image) override;
  // True when the next two bytes are the start-of-image marker; the
  // position is put back.
  bool InternalCheck(Stream& stream) override;

private:
  JpegSpeed speedMode_ = JpegSpeed::Fast;
  JpegScale scaleDown_ = JpegScale::Full;
  bool blockSmoothing_ = false;
  int32_t minimumWidth_ = 0;
  int32_t minimumHeight_ = 0;
  bool isGrayscale_ = false;
  bool isProgressive_ = false;
  JpegWarnings warnings_ = 0;
  // From InternalOpen to the end of InternalRead.
  std::unique_ptr<MemoryStream> copy_;
  std::unique_ptr<JpegDecoder> decoder_;
};

}  // namespace talvik
