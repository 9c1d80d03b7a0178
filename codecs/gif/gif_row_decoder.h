// The first frame of a GIF file composited on its logical screen, row by
// row: transparent where the frame does not cover the screen and at its
// transparent index, colours from its own or the global table. A frame
// stored in order is decoded a line at a time as the rows are read; an
// interlaced frame's indices are gathered whole first (one byte a pixel,
// held to the working memory of a load, and to what the file's bytes can
// fill) so that its rows come out in order. The screen is held to the
// raster limit. A screen of no size takes
// the frame's.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "codecs/gif/gif_file.h"
#include "codecs/gif/gif_first_frame.h"
#include "imaging/image_source.h"

namespace talvik {

class GifRowDecoder : public ImageSource {
public:
  // Reads the file up to the first frame's pixels from the stream's
  // position; the stream must outlive the decoder. Raises what GifFile and
  // ReadGifFirstFrame raise, and "Image too large (W x H)" for a screen
  // past the raster limit or an interlaced frame past the working memory.
  explicit GifRowDecoder(Stream& stream);
  ~GifRowDecoder() override;

  uint32_t StoredWidth() const override { return layout_.width; }
  uint32_t StoredHeight() const override { return layout_.height; }
  const RowLayout& Layout() const override { return layout_; }
  // Raises the library's reason for damaged or missing pixel data.
  void ReadRow(uint8_t* row) override;
  uint64_t HeldBytes() const override { return frame_.interlaced ? uint64_t{frame_.width} * frame_.height : 0; }
  bool MayHoldFrames() const override { return true; }

private:
  const uint8_t* FrameLine(uint32_t line);
  void ReadInterlacedFrame();
  void PlaceLine(const uint8_t* indices, uint8_t* row) const;

  std::unique_ptr<GifFile> file_;
  GifFirstFrame frame_;
  RowLayout layout_;
  std::vector<uint8_t> lineIndices_;
  std::unique_ptr<uint8_t[]> frameIndices_;  // an interlaced frame, whole
  uint32_t rowsRead_ = 0;
};

}  // namespace talvik
