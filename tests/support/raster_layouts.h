// Raster layouts the tests use beside the image model's standard ones.
#pragma once

#include "imaging/raw_image_description.h"

namespace talvik::testing {

// 24 colour bits, B, G, R, in 32-bit pixels: the fourth byte is never written.
inline RawImageDescription Bgr24In32() {
  RawImageDescription d = Desc32BGRA;
  d.Depth = 24;
  d.AlphaBits = 0;
  d.AlphaShift = 0;
  return d;
}

}  // namespace talvik::testing
