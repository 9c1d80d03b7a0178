#include "imaging/raster_image_source.h"

#include <utility>

namespace talvik {

RasterImageSource::RasterImageSource(std::unique_ptr<RasterImage> raster)
    : raster_(std::move(raster)), rows_(*raster_) {}

std::unique_ptr<ImageSource> DecodeWhole(const std::function<void(RasterImage&)>& decode) {
  auto raster = std::make_unique<RasterImage>();
  decode(*raster);
  return std::make_unique<RasterImageSource>(std::move(raster));
}

}  // namespace talvik
