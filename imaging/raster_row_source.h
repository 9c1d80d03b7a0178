// Rows of an image already decoded whole into a raster store, for files that
// cannot be read row by row (BMP files, interlaced PNG files): red, green
// and blue, with alpha when the store's layout has an alpha channel, 8 bits
// per channel, or 16 bits when the layout keeps more than 8 in a channel.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/raster_image.h"
#include "imaging/rgba16.h"
#include "imaging/row_source.h"

namespace talvik {

class RasterRowSource : public RowSource {
public:
  // The raster must outlive the source and keep its pixels meanwhile.
  explicit RasterRowSource(RasterImage& raster);

  const RowLayout& Layout() const override { return layout_; }
  // Raises std::logic_error past the last row.
  void ReadRow(uint8_t* row) override;

private:
  RasterImage& raster_;
  RowLayout layout_;
  std::vector<Rgba16> colors_;
  uint32_t nextRow_ = 0;
};

}  // namespace talvik
