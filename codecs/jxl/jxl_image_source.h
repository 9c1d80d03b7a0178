// JPEG XL pictures as a source of rows. The header, colour profile and
// metadata are read when the source is opened; the library decodes the
// first frame whole (its groups come in no row order), when the first row
// is asked for, into samples of the rows' layout: grey or RGB, with
// straight alpha where the file has alpha, 8-bit samples for files of 8
// bits or fewer and 16-bit ones for deeper files (floating-point ones
// too). The rows are as stored: the file's orientation is left to the road
// (SourceInfo::orientation).
#pragma once

#include <cstdint>
#include <vector>

#include "codecs/jxl/jxl_file_reader.h"
#include "imaging/image_source.h"
#include "imaging/stream.h"

namespace talvik {

// What libjxl holds while it decodes, for each channel of every pixel of
// the canvas: its planes of floats or integers and the buffers beside them
// (measured: some 10 bytes a channel lossy, 12 lossless, see the cost
// test), besides the decoded samples handed out.
constexpr uint64_t kJxlDecoderChannelBytes = 14;

class JxlImageSource : public ImageSource {
public:
  // Reads the header from the stream's position; the stream must outlive
  // the source. Raises "Wrong image format", "JPEG XL error: ...", "Image
  // too large (W x H)" past the raster limit (for the samples, and for what
  // the library holds), and "Image too large for its file (...)".
  explicit JxlImageSource(Stream& stream);

  uint32_t StoredWidth() const override { return layout_.width; }
  uint32_t StoredHeight() const override { return layout_.height; }
  const RowLayout& Layout() const override { return layout_; }
  void ReadRow(uint8_t* row) override;
  bool DecodesWhole() const override { return true; }
  uint64_t HeldBytes() const override;

private:
  Stream& stream_;
  int64_t start_ = 0;
  RowLayout layout_;
  JxlPixelFormat format_{};
  std::vector<uint8_t> pixels_;
  bool decoded_ = false;
  uint32_t rowsRead_ = 0;
};

}  // namespace talvik
