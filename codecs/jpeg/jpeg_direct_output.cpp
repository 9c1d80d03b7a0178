#include "codecs/jpeg/jpeg_direct_output.h"

#include "imaging/fast_paths.h"
#include "imaging/raster_image.h"

namespace talvik {

namespace {

// The library writes B, G, R (and A) in the standard byte order.
constexpr uint8_t kBgrBytes = 3;
constexpr uint8_t kBgraBytes = 4;

}  // namespace

J_COLOR_SPACE DirectOutputSpace(AbstractImage& image, JpegSampleKind kind) {
#if defined(JCS_ALPHA_EXTENSIONS)
  auto* raster = dynamic_cast<RasterImage*>(&image);
  if (kind != JpegSampleKind::Rgb || raster == nullptr || !FastPathsEnabled()) return JCS_UNKNOWN;
  DirectPixelLayout layout;
  if (!FindDirectLayout(raster->DataDescription(), layout) || !HasBgrByteOrder(layout)) return JCS_UNKNOWN;
  if (layout.bytesPerPixel == kBgrBytes) return JCS_EXT_BGR;
  // A pixel without alpha keeps its fourth byte untouched, which the library
  // would fill: only a real alpha byte may be written.
  if (layout.bytesPerPixel == kBgraBytes && layout.alpha == kAlphaByte) return JCS_EXT_BGRA;
#else
  (void)image;
  (void)kind;
#endif
  return JCS_UNKNOWN;
}

}  // namespace talvik
