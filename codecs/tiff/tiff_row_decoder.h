// A TIFF decoder that hands out the first image of a file row by row: the
// file is read through the library from our stream, and only a strip or a
// row of tiles is held at a time (see TiffRawRows). The source's info holds
// the Orientation tag, the ICC profile, the XMP packet and the library's
// warnings. The file's EXIF directory is not handed on: it would have to be
// written out anew as a TIFF structure of its own.
#pragma once

#include <cstdint>
#include <memory>

#include "imaging/image_source.h"
#include "imaging/stream.h"

namespace talvik {

class TiffFile;
class TiffRawRows;
class TiffRowConverter;
class TiffLibraryRows;
struct TiffSampleLayout;

class TiffRowDecoder : public ImageSource {
public:
  // Reads the first image's tags from the stream's position. Raises "Wrong
  // image format", "Image too large (W x H)" or "TIFF error: " and the
  // library's reason. The stream must outlive the decoder.
  explicit TiffRowDecoder(Stream& stream);
  ~TiffRowDecoder() override;
  TiffRowDecoder(const TiffRowDecoder&) = delete;
  TiffRowDecoder& operator=(const TiffRowDecoder&) = delete;

  uint32_t StoredWidth() const override { return layout_.width; }
  uint32_t StoredHeight() const override { return layout_.height; }
  const RowLayout& Layout() const override { return layout_; }
  void ReadRow(uint8_t* row) override;
  uint64_t HeldBytes() const override;

private:
  void ReadInfo();
  void TakeWarnings();

  std::unique_ptr<TiffFile> file_;
  std::unique_ptr<TiffSampleLayout> samples_;
  std::unique_ptr<TiffRawRows> raw_;
  std::unique_ptr<TiffRowConverter> converter_;
  std::unique_ptr<TiffLibraryRows> library_;
  RowLayout layout_;
  size_t warningsTaken_ = 0;
};

}  // namespace talvik
