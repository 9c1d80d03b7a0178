// Rows stored into a raster store as they come: the way back from the
// rows of the resampling and encoding roads to the image model's pictures.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/raster_image.h"
#include "imaging/rgba16.h"
#include "imaging/row_source.h"

namespace talvik {

// Stores rows of any RowLayout top to bottom as their colours: 8-bit
// samples widened by repeating their byte, 16-bit samples kept, grey copied
// into red, green and blue, alpha opaque where the rows have none. Rows of
// 8-bit colour go byte for byte into a store with a byte layout, which is
// what storing their colours would write.
class RasterRowSink : public RowSink {
public:
  // The raster must already have the layout's size and outlive the sink.
  RasterRowSink(RasterImage& raster, const RowLayout& layout);

  // Raises std::logic_error past the raster's last row.
  void WriteRow(const uint8_t* row) override;

private:
  RasterImage& raster_;
  RowLayout layout_;
  bool interleaved_;
  std::vector<Rgba16> colors_;
  uint32_t nextRow_ = 0;
};

// A whole image gathered from rows into a new raster store of the given
// layout: for writers that need every pixel before their first byte.
class CollectedRows : public RowSink {
public:
  CollectedRows(const RawImageDescription& description, const RowLayout& rows);

  void WriteRow(const uint8_t* row) override { sink_.WriteRow(row); }
  RasterImage& Raster() { return raster_; }

private:
  RasterImage raster_;
  RasterRowSink sink_;
};

}  // namespace talvik
