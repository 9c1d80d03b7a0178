/*
 * Gives access to a whole decoded picture as a row source, decoded at once or on first use. Both
 * roads meet in one helper, which lets the callback fill an empty raster and hands it to the
 * source that reads it. The deferred source forwards layout and row requests there.
 */
#include "imaging/raster_image_source.h"

#include <utility>

namespace talvik {

RasterImageSource::RasterImageSource(std::unique_ptr<RasterImage> raster)
    : raster_(std::move(raster)), rows_(*raster_) {}

namespace {

std::unique_ptr<RasterImageSource> DecodeIntoSource(const std::function<void(RasterImage&)>& decode) {
  auto raster = std::make_unique<RasterImage>();
  decode(*raster);
  return std::make_unique<RasterImageSource>(std::move(raster));
}

}  // namespace

DeferredRasterImageSource::DeferredRasterImageSource(uint32_t width, uint32_t height, Decode decode)
    : width_(width), height_(height), decode_(std::move(decode)) {}

RasterImageSource& DeferredRasterImageSource::Decoded() const {
  // A decode that throws leaves decoded_ empty, so the next question runs the callback again.
  if (!decoded_) decoded_ = DecodeIntoSource(decode_);
  return *decoded_;
}

std::unique_ptr<ImageSource> DecodeWhole(const std::function<void(RasterImage&)>& decode) {
  return DecodeIntoSource(decode);
}

std::unique_ptr<ImageSource> DecodeWholeWhenAsked(uint32_t width, uint32_t height,
                                                  DeferredRasterImageSource::Decode decode) {
  if (width == 0 || height == 0) return DecodeWhole(decode);
  return std::make_unique<DeferredRasterImageSource>(width, height, std::move(decode));
}

}  // namespace talvik
