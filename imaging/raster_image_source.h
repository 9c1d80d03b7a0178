// An image source over a picture decoded whole into a raster store, for
// formats and files that cannot be read row by row (BMP, interlaced PNG).
#pragma once

#include <functional>
#include <memory>

#include "imaging/image_source.h"
#include "imaging/raster_image.h"
#include "imaging/raster_row_source.h"

namespace talvik {

class RasterImageSource : public ImageSource {
public:
  // Takes the decoded raster over; its rows are those of RasterRowSource.
  explicit RasterImageSource(std::unique_ptr<RasterImage> raster);

  uint32_t StoredWidth() const override { return rows_.Layout().width; }
  uint32_t StoredHeight() const override { return rows_.Layout().height; }
  const RowLayout& Layout() const override { return rows_.Layout(); }
  void ReadRow(uint8_t* row) override { rows_.ReadRow(row); }

private:
  std::unique_ptr<RasterImage> raster_;
  RasterRowSource rows_;
};

// A source of a picture decoded whole: `decode` fills a new raster (its
// layout and pixels), which the source then reads.
std::unique_ptr<ImageSource> DecodeWhole(const std::function<void(RasterImage&)>& decode);

}  // namespace talvik
