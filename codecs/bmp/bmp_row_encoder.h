// The BMP encoder of the rows roads: 3-channel rows become a 24-bit file
// and 4-channel rows a 32-bit one, each row packed as the whole-image writer
// packs it and written straight to its place in the pre-sized stream (BMP
// stores the bottom line first). Grey rows become the 8-bit file the window
// writes of a grey bitmap, whose colour table lists the picture's own
// levels: they are gathered whole and written by RasterBmpWriter.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/raster_accessors.h"
#include "imaging/raster_row_sink.h"
#include "imaging/row_encoder.h"

namespace talvik {

class BmpRowEncoder : public RowEncoder {
public:
  void Start(const EncoderInput& input, Stream& out) override;
  void WriteRow(const uint8_t* row) override;
  void Finish() override;

private:
  void StartLines(const RowLayout& layout);

  Stream* out_ = nullptr;
  RowLayout layout_;
  std::unique_ptr<CollectedRows> whole_;  // grey rows
  uint8_t colorDepth_ = 0;
  DirectPixelLayout rowPixels_;  // where a row's samples lie in each pixel
  uint32_t dataOffset_ = 0;
  std::vector<uint8_t> line_;
  uint32_t rowsWritten_ = 0;
};

}  // namespace talvik
