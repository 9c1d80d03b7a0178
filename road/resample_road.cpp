#include "road/resample_road.h"

#include <memory>

#include "imaging/file_stream.h"
#include "imaging/orientation.h"
#include "imaging/resample/row_resampler.h"
#include "imaging/size_limits.h"
#include "platform/file_names.h"
#include "road/output_base_name.h"
#include "road/result_encoding.h"
#include "road/source_format.h"

namespace talvik {

namespace {

// A source shrinks while decoding only while every side keeps at least this
// many times the pixels of the result, so that the filter, not the
// decoder's block averaging, decides what the result shows.
constexpr uint64_t kDecodeMarginNumerator = 3;
constexpr uint64_t kDecodeMarginDenominator = 2;
// The result is held whole at most once, in 8-bit samples of at most four
// channels (for a turn, or by an encoder that needs every pixel first).
constexpr uint64_t kMostHeldBytesPerPixel = 4;

uint64_t WithDecodeMargin(uint64_t side) {
  return (side * kDecodeMarginNumerator + kDecodeMarginDenominator - 1) / kDecodeMarginDenominator;
}

// The size of the result, upright, from the upright source's size.
TargetSize ResultSize(const ResizeRequest& request, uint32_t width, uint32_t height) {
  if (request.geometry) return SizeForGeometry(*request.geometry, width, height);
  return {static_cast<uint64_t>(SideFromText(request.widthText, static_cast<int>(width))),
          static_cast<uint64_t>(SideFromText(request.heightText, static_cast<int>(height)))};
}

}  // namespace

void ResampleToMemory(const ResizeRequest& request, EncodedResult& result) {
  const FormatDescription* named = FormatFromName(request);
  FileStream file(PathFromUtf8(request.sourcePath), FileMode::OpenRead);
  const FormatDescription& sourceFormat = SourceFormat(named, file);
  const std::unique_ptr<ImageSource> source = sourceFormat.openSource(file);

  const int orientation =
      request.geometry && request.applyOrientation ? source->Info().orientation : kOrientationAsStored;
  const bool swaps = SwapsSides(orientation);
  const uint32_t uprightWidth = swaps ? source->StoredHeight() : source->StoredWidth();
  const uint32_t uprightHeight = swaps ? source->StoredWidth() : source->StoredHeight();
  const TargetSize size = ResultSize(request, uprightWidth, uprightHeight);
  CheckRasterSize(static_cast<int64_t>(size.width), static_cast<int64_t>(size.height), kMostHeldBytesPerPixel);
  const auto width = static_cast<uint32_t>(size.width);
  const auto height = static_cast<uint32_t>(size.height);
  const uint32_t storedWidth = swaps ? height : width;
  const uint32_t storedHeight = swaps ? width : height;

  source->ShrinkWhileDecoding(WithDecodeMargin(storedWidth), WithDecodeMargin(storedHeight));
  RowResampler resampler(source->Layout(), storedWidth, storedHeight, request.filter);
  const FormatDescription& format = ResultFormat(request, sourceFormat);
  ResultEncoding encoding(resampler.TargetLayout(), orientation, request.depth, format, EncodeSettingsOf(request),
                          result.bytes);
  resampler.Run(*source, encoding);
  encoding.Finish();
  result.baseName = OutputBaseName(request.entry, request.newName);
  result.extension = format.extensions.front();
}

}  // namespace talvik
