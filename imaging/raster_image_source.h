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
  bool DecodesWhole() const override { return true; }

private:
  std::unique_ptr<RasterImage> raster_;
  RasterRowSource rows_;
};

// A picture decoded whole when its layout or rows are first asked for, of
// the size its file's header told: so that a caller can weigh the result
// and the memory before the decode. The decode's exceptions come from that
// first question.
class DeferredRasterImageSource : public ImageSource {
public:
  using Decode = std::function<void(RasterImage&)>;
  DeferredRasterImageSource(uint32_t width, uint32_t height, Decode decode);

  uint32_t StoredWidth() const override { return width_; }
  uint32_t StoredHeight() const override { return height_; }
  const RowLayout& Layout() const override { return Decoded().Layout(); }
  void ReadRow(uint8_t* row) override { Decoded().ReadRow(row); }
  bool DecodesWhole() const override { return true; }

private:
  RasterImageSource& Decoded() const;

  uint32_t width_;
  uint32_t height_;
  Decode decode_;
  mutable std::unique_ptr<RasterImageSource> decoded_;
};

// A source of a picture decoded whole: `decode` fills a new raster (its
// layout and pixels), which the source then reads.
std::unique_ptr<ImageSource> DecodeWhole(const std::function<void(RasterImage&)>& decode);

// The same, decoded only when first asked (DeferredRasterImageSource), for a
// file whose header tells a width x height; decoded at once when either is
// 0, so that the decode says what is wrong with the file.
std::unique_ptr<ImageSource> DecodeWholeWhenAsked(uint32_t width, uint32_t height,
                                                  DeferredRasterImageSource::Decode decode);

}  // namespace talvik
