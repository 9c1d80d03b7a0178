// The bytes a raster store holds, for tests that compare two stores.
#pragma once

#include "imaging/raster_image.h"
#include "tests/support/fixture_bytes.h"

namespace talvik::testing {

inline Bytes RasterBytes(const RasterImage& image) {
  return Bytes(image.Raw().Data, image.Raw().Data + image.Raw().DataSize);
}

inline Bytes MaskBytes(const RasterImage& image) {
  return Bytes(image.Raw().Mask, image.Raw().Mask + image.Raw().MaskSize);
}

}  // namespace talvik::testing
