// Writer of BMP files: 14-byte file header, 40-byte info header, colour table
// or colour masks, then the lines from the bottom row up.
#pragma once

#include <cstdint>
#include <vector>

#include "codecs/bmp/image_color_table.h"
#include "imaging/image_handler.h"
#include "imaging/raster_image.h"
#include "imaging/raw_image_interfaces.h"

namespace talvik {

class BmpWriter : public ImageWriter {
public:
  static constexpr int32_t kDefaultPixelsPerMeter = 100;

  BmpWriter();

  uint8_t ColorDepth() const { return colorDepth_; }
  // 1, 4, 8, 15, 16, 24 or 32; anything else raises "Invalid color depth".
  void SetColorDepth(uint8_t depth);

  // RLE8 or RLE4 lines, for depths 8 and 4 only.
  bool CompressRLE = false;
  int32_t PixelsPerMeterX = kDefaultPixelsPerMeter;
  int32_t PixelsPerMeterY = kDefaultPixelsPerMeter;

protected:
  void InternalWrite(Stream& stream, AbstractImage& image) override;
  // Writes both headers at the stream's position, which becomes the file start.
  virtual bool SaveHeader(Stream& stream, AbstractImage& image);

private:
  struct LineProgress {
    uint32_t interval = 0;
    uint32_t accumulator = 0;
    uint8_t percent = 0;
  };

  uint16_t FileBitCount() const;
  // Headers plus the colour table.
  uint32_t DataOffset() const;
  bool UsesColorTable() const { return colorDepth_ <= 8; }
  void PrepareColorTable(AbstractImage& image);
  void PrepareLayout(AbstractImage& image);
  void WriteColorTable(Stream& stream);
  // False when a progress listener stopped the write.
  bool WriteLines(Stream& stream, AbstractImage& image);
  void FillLine(AbstractImage& image, int y);
  // The byte layout whose rows are packed without colour conversion; null
  // when the image or the depth does not allow it.
  const DirectPixelLayout* DirectRowLayout(AbstractImage& image) const;
  void FetchIndexes(AbstractImage& image, int y);
  void WriteLine(Stream& stream, bool lastLine);
  bool StepProgress(LineProgress& progress);
  void RewriteHeaderAfterRle(Stream& stream, AbstractImage& image);
  void ReleaseBuffers();

  uint8_t colorDepth_ = 24;
  bool continue_ = true;
  uint32_t compression_ = 0;
  uint32_t colorsUsed_ = 0;
  uint32_t imageSize_ = 0;
  int64_t fileStart_ = 0;
  std::vector<uint32_t> colorTable_;
  ImageColorTable builtColors_;
  size_t lineSize_ = 0;
  std::vector<uint8_t> line_;
  std::vector<Rgba16> rowColors_;
  std::vector<uint8_t> rowIndexes_;
  std::vector<uint8_t> rleCodes_;
};

// The writer the platform uses for bitmaps: takes the bit depth from the
// store's layout before writing.
class RasterBmpWriter : public BmpWriter, public IRawImageWriter {
public:
  void Initialize(RasterImage& store) override { SetColorDepth(store.DataDescription().Depth); }
  void Finalize(RasterImage&) override {}
};

}  // namespace talvik
