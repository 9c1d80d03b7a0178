#include "road/resample_road.h"

#include "imaging/colour/colour_sink.h"
#include "imaging/colour/colour_step.h"
#include "imaging/exception.h"
#include "imaging/orientation.h"
#include "imaging/resample/row_resampler.h"
#include "imaging/size_limits.h"
#include "road/colour_choice.h"
#include "road/filter_choice.h"
#include "road/output_base_name.h"
#include "road/metadata_handover.h"
#include "road/output_limits.h"
#include "road/result_encoding.h"
#include "road/result_size.h"
#include "road/thumbnail_source.h"

namespace talvik {

namespace {

// A source shrinks while decoding only while every side keeps at least this
// many times the pixels of the result.
constexpr uint64_t kDecodeMarginNumerator = 3;
constexpr uint64_t kDecodeMarginDenominator = 2;
// The result is held whole at most once, in 8-bit samples of at most four
// channels (for a turn, or by an encoder that needs every pixel first).
constexpr uint64_t kMostHeldBytesPerPixel = 4;

uint64_t WithDecodeMargin(uint64_t side) {
  return (side * kDecodeMarginNumerator + kDecodeMarginDenominator - 1) / kDecodeMarginDenominator;
}

// Filtering the stored levels, a shrinking road converts the result's rows,
// which are fewer; it is never wider than the source, so the row the step
// holds is no larger. Linear light undoes sRGB's curve, so its rows are
// converted before the filters.
ColourPlace ColourPlaceOf(const ResizeRequest& request, bool shrinks) {
  return shrinks && !request.linearLight ? ColourPlace::ResultRows : ColourPlace::SourceRows;
}

}  // namespace

void ShrinkSourceForResult(ImageSource& rows, uint32_t storedWidth, uint32_t storedHeight) {
  rows.ShrinkWhileDecoding(WithDecodeMargin(storedWidth), WithDecodeMargin(storedHeight));
}

void ResampleToMemory(const ResizeRequest& request, EncodedResult& result) {
  ThumbnailSource source(request);
  const int orientation = AppliedOrientation(request, source);
  const bool swaps = SwapsSides(orientation);
  const TargetSize size = ThumbnailResultSize(request, source);
  const FormatDescription& format = ResultFormat(request, source.Format());
  CheckOutputSize(format, size.width, size.height);
  CheckRasterSize(static_cast<int64_t>(size.width), static_cast<int64_t>(size.height), kMostHeldBytesPerPixel);
  const auto width = static_cast<uint32_t>(size.width);
  const auto height = static_cast<uint32_t>(size.height);
  const uint32_t storedWidth = swaps ? height : width;
  const uint32_t storedHeight = swaps ? width : height;

  ImageSource& rows = source.Rows();
  ShrinkSourceForResult(rows, storedWidth, storedHeight);
  const bool shrinks = Shrinks(rows.Layout(), storedWidth, storedHeight);
  ColourStep colour(rows, ColourModeOf(request, format, rows.Layout().channels), ColourPlaceOf(request, shrinks));
  FilterChoice filter(request, colour, shrinks);
  RowResampler resampler(colour.Layout(), storedWidth, storedHeight, filter.Filter(),
                         ResampleOptions{request.linearLight});
  HandedMetadata metadata;
  if (!request.thumbnail.strip)
    metadata = HandOverMetadata(rows.Info(), format, orientation != kOrientationAsStored);
  EncodeSettings settings = EncodeSettingsOf(request);
  settings.profile = colour.KeptProfile();
  settings.metadata = &metadata.blocks;
  ResultEncoding encoding(resampler.TargetLayout(), orientation, request.depth, format, settings, result.bytes);
  ColourSink converted(colour, resampler.TargetLayout(), encoding);
  resampler.Run(filter.Rows(), converted);
  encoding.Finish();
  result.warnings = rows.Info().warnings;
  result.warnings.insert(result.warnings.end(), metadata.warnings.begin(), metadata.warnings.end());
  if (request.thumbnail.strict && !result.warnings.empty()) throw Exception(result.warnings.front());
  result.baseName = OutputBaseName(request.entry, request.newName);
  result.extension = format.extensions.front();
}

}  // namespace talvik
