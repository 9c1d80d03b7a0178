#include "road/memory_estimate.h"

#include <filesystem>

#include "imaging/orientation.h"
#include "imaging/resample/resample_memory.h"
#include "imaging/saturating.h"
#include "platform/file_names.h"
#include "road/result_size.h"
#include "road/thumbnail_source.h"

namespace talvik {

namespace {

// Per pixel of a source decoded whole: a raster of 16-bit colours and alpha at most.
constexpr uint64_t kWholeSourcePixelBytes = 8;
// Per pixel of a progressive JPEG file: the library's coefficients, two
// bytes for each of three samples at most.
constexpr uint64_t kCoefficientPixelBytes = 6;
// A streamed source: its decoder's rows (a PNG row, the one before it and
// the converted row) and state (zlib's window, the JPEG library's tables).
constexpr uint64_t kStreamedRows = 4;
constexpr uint64_t kDecoderStateBytes = uint64_t{1} << 20;
// Per result pixel: the resampled samples (16-bit, four channels at most),
// the bitmap they are drawn from and the one drawn into (four bytes a pixel
// at most), and the encoded file with the writer's copy of its image data
// (as large as a 32-bit raster, twice).
constexpr uint64_t kResampledPixelBytes = 8;
constexpr uint64_t kBitmapPixelBytes = 4;
constexpr uint64_t kEncodedPixelBytes = 8;

uint64_t FileBytes(const std::string& path) {
  std::error_code error;
  const uintmax_t bytes = std::filesystem::file_size(PathFromUtf8(path), error);
  return error ? 0 : static_cast<uint64_t>(bytes);
}

uint64_t SourceBytes(const ResizeRequest& request, ThumbnailSource& source, uint64_t fileBytes) {
  const uint64_t pixels = uint64_t{source.Width()} * source.Height();
  if (!UsesResampling(request) || source.DecodedWhole())
    return SaturatingPlus(fileBytes, SaturatingTimes(pixels, kWholeSourcePixelBytes));
  if (source.AbsorbedWhole()) return SaturatingTimes(pixels, kCoefficientPixelBytes);
  return SaturatingPlus(SaturatingTimes(source.Rows().Layout().RowBytes(), kStreamedRows), kDecoderStateBytes);
}

uint64_t ResamplingBytes(const ResizeRequest& request, ThumbnailSource& source, const TargetSize& size) {
  if (!UsesResampling(request)) return 0;
  // A source decoded whole gives rows of four 16-bit channels at most.
  RowLayout rows{source.Width(), source.Height(), 4, 2};
  if (!source.DecodedWhole()) rows = source.Rows().Layout();
  const int orientation = AppliedOrientation(request, source);
  const bool turned = orientation != kOrientationAsStored;
  const bool swaps = SwapsSides(orientation);
  const auto width = static_cast<uint32_t>(swaps ? size.height : size.width);
  const auto height = static_cast<uint32_t>(swaps ? size.width : size.height);
  const uint64_t working = SaturatingPlus(ResampleWorkingBytes(rows, width, height, request.filter), rows.RowBytes());
  const uint64_t resampled = SaturatingTimes(size.width * size.height, kResampledPixelBytes * (turned ? 2 : 1));
  return SaturatingPlus(working, resampled);
}

}  // namespace

uint64_t EstimateRoadBytes(const ResizeRequest& request) {
  const uint64_t fileBytes = FileBytes(request.sourcePath);
  try {
    ThumbnailSource source(request.sourcePath);
    const TargetSize size = PlannedResultSize(request, source);
    const uint64_t result = SaturatingTimes(size.width * size.height, 2 * kBitmapPixelBytes + kEncodedPixelBytes);
    const uint64_t work = SaturatingPlus(SourceBytes(request, source, fileBytes), ResamplingBytes(request, source, size));
    return SaturatingPlus(work, result);
  } catch (...) {
    return fileBytes;
  }
}

}  // namespace talvik
