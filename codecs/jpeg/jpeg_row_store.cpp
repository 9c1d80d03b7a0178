#include "codecs/jpeg/jpeg_row_store.h"

#include "codecs/jpeg/cmyk_color.h"
#include "codecs/jpeg/jpeg_error_manager.h"
#include "imaging/fast_paths.h"
#include "imaging/raster_image.h"

namespace talvik {

namespace {

// Calls emit(x, samples) with the red, green and blue samples of each pixel.
template <typename Emit>
void ForEachPixel(JpegSampleKind kind, const JSAMPLE* row, int width, Emit&& emit) {
  // The step through the row must match SamplesPerPixel: 1, 3 or 4 samples. A grey sample is
  // repeated for all three colours, so emit needs no knowledge of the kind.
  switch (kind) {
    case JpegSampleKind::Gray:
      for (int x = 0; x < width; ++x) emit(x, RgbSamples{row[x], row[x], row[x]});
      break;
    case JpegSampleKind::Rgb:
      for (int x = 0; x < width; ++x, row += 3) emit(x, RgbSamples{row[0], row[1], row[2]});
      break;
    case JpegSampleKind::Cmyk:
      for (int x = 0; x < width; ++x, row += 4) emit(x, CmykToSamples(row[0], row[1], row[2], row[3]));
      break;
  }
}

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

JpegRowStore::JpegRowStore(AbstractImage& image, JpegSampleKind kind, bool directOutput)
    : image_(image), kind_(kind) {
  direct_ = image.DirectLayout();
  // The library was told to decode into the layout this store found.
  if (directOutput && direct_ == nullptr) RaiseJpegError();
  directOutput_ = directOutput;
  // The colour row is needed only when there is no byte layout to write to.
  if (direct_ == nullptr) colors_.resize(static_cast<size_t>(image.Width()));
}

JSAMPLE* JpegRowStore::RowDestination(int y, JSAMPLE* buffer) {
  return directOutput_ ? image_.ScanLine(y) : buffer;
}

void JpegRowStore::StoreRow(int y, const JSAMPLE* samples) {
  // The samples are already in the scan line that RowDestination returned.
  if (directOutput_) return;
  if (direct_ != nullptr)
    StoreDirect(y, samples);
  else
    StoreColors(y, samples);
}

void JpegRowStore::StoreDirect(int y, const JSAMPLE* samples) {
  const DirectPixelLayout layout = *direct_;
  uint8_t* line = image_.ScanLine(y);
  ForEachPixel(kind_, samples, image_.Width(), [&](int x, RgbSamples s) {
    // The multiplication is done in size_t, so a wide row cannot overflow int.
    uint8_t* pixel = line + static_cast<size_t>(x) * layout.bytesPerPixel;
    pixel[layout.red] = s.red;
    pixel[layout.green] = s.green;
    pixel[layout.blue] = s.blue;
    // A negative offset marks a layout without alpha. Where there is one, the byte is set to
    // opaque, as JPEG carries no alpha.
    if (layout.alpha >= 0) pixel[layout.alpha] = kOpaqueByte;
  });
}

void JpegRowStore::StoreColors(int y, const JSAMPLE* samples) {
  ForEachPixel(kind_, samples, image_.Width(), [&](int x, RgbSamples s) {
    colors_[static_cast<size_t>(x)] = MakeColor(WidenJpegSample(s.red), WidenJpegSample(s.green), WidenJpegSample(s.blue));
  });
  image_.SetRow(y, colors_.data());
}

}  // namespace talvik
