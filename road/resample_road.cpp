#include "road/resample_road.h"

#include <utility>
#include <vector>

#include "imaging/orientation.h"
#include "imaging/resample/buffer_rows.h"
#include "imaging/resample/row_resampler.h"
#include "imaging/size_limits.h"
#include "road/draw_and_encode.h"
#include "road/output_limits.h"
#include "road/result_size.h"
#include "road/rows_to_bitmap.h"
#include "road/thumbnail_source.h"

namespace talvik {

namespace {

// A JPEG file shrinks while decoding only while every side keeps at least
// this many times the pixels of the result, so that the filter, not the
// decoder's block averaging, decides what the result shows.
constexpr uint64_t kDecodeMarginNumerator = 3;
constexpr uint64_t kDecodeMarginDenominator = 2;

uint64_t WithDecodeMargin(uint64_t side) {
  return (side * kDecodeMarginNumerator + kDecodeMarginDenominator - 1) / kDecodeMarginDenominator;
}

// Resamples the source's rows to width x height, in the source's stored order.
std::vector<uint8_t> Resample(ThumbnailSource& source, uint32_t width, uint32_t height, ResampleFilter filter,
                              ResampleOptions options, RowLayout& layout) {
  source.ShrinkWhileDecoding(WithDecodeMargin(width), WithDecodeMargin(height));
  RowResampler resampler(source.Rows().Layout(), width, height, filter, options);
  layout = resampler.TargetLayout();
  std::vector<uint8_t> pixels;
  pixels.reserve(layout.RowBytes() * layout.height);
  BufferRowSink sink(layout.RowBytes(), pixels);
  resampler.Run(source.Rows(), sink);
  return pixels;
}

}  // namespace

void ResampleToMemory(const ResizeRequest& request, EncodedResult& result) {
  ThumbnailSource source(request.sourcePath);
  const int orientation = AppliedOrientation(request, source);
  const bool swaps = SwapsSides(orientation);

  const TargetSize size = ThumbnailResultSize(request, source);
  CheckOutputSize(request.outputType, size.width, size.height);
  // The result is held as 16-bit samples of four channels at most, and then
  // drawn into a raster of its own: both must stay within the raster limit.
  CheckRasterSize(static_cast<int64_t>(size.width), static_cast<int64_t>(size.height), 8);
  const auto width = static_cast<uint32_t>(size.width);
  const auto height = static_cast<uint32_t>(size.height);

  RowLayout stored;
  std::vector<uint8_t> pixels =
      Resample(source, swaps ? height : width, swaps ? width : height, request.filter,
               ResampleOptions{request.linearLight}, stored);
  if (orientation != kOrientationAsStored) {
    std::vector<uint8_t> upright(pixels.size());
    OrientImage(stored, pixels.data(), orientation, upright.data());
    pixels = std::move(upright);
  }
  Bitmap drawn;
  RowsIntoBitmap(OrientedLayout(stored, orientation), pixels.data(), drawn);
  DrawAndEncode(request, drawn, static_cast<int>(width), static_cast<int>(height), result);
}

}  // namespace talvik
