#include "road/resample_road.h"

#include <optional>

#include "imaging/colour/colour_sink.h"
#include "imaging/colour/colour_step.h"
#include "imaging/exception.h"
#include "imaging/orientation.h"
#include "imaging/resample/row_resampler.h"
#include "imaging/threaded_row_sink.h"
#include "road/colour_choice.h"
#include "road/cropped_rows.h"
#include "road/filter_choice.h"
#include "road/metadata_handover.h"
#include "road/output_base_name.h"
#include "road/result_encoding.h"
#include "road/result_framing.h"

namespace talvik {

namespace {

// Filtering the stored levels, a shrinking road converts the result's rows,
// which are fewer; it is never wider than the source, so the row the step
// holds is no larger. Linear light undoes sRGB's curve, so its rows are
// converted before the filters.
ColourPlace ColourPlaceOf(const ResizeRequest& request, bool shrinks) {
  return shrinks && !request.linearLight ? ColourPlace::ResultRows : ColourPlace::SourceRows;
}

// The window of the stored rows, at the scale they are decoded at.
PixelBox DecodedWindow(const FilePlan& plan, SourceFile& source, const RowLayout& decoded) {
  const PixelBox stored = StoredBox(plan.orientation, source.Width(), source.Height(), plan.window);
  return ScaledBox(stored, source.Width(), source.Height(), decoded.width, decoded.height);
}

}  // namespace

void ResampleToMemory(const ResizeRequest& request, SourceFile& source, const FilePlan& plan, EncodedResult& result) {
  const FormatDescription& format = *plan.resultFormat;
  const TargetSize stored = StoredPictureSizeOf(plan);
  const auto storedWidth = static_cast<uint32_t>(stored.width);
  const auto storedHeight = static_cast<uint32_t>(stored.height);

  ImageSource& rows = source.Rows();
  // Helper threads decode first (the slowest step), in two bands or more;
  // one more, or a lone one, hands the result's rows on to the colour step
  // and the encoder.
  const unsigned helpers = plan.helperThreads;
  const bool handsOn = helpers == 1 || helpers > 2;
  if (helpers > 1) rows.UseThreads(handsOn ? helpers - 1 : helpers);
  const PixelBox window = DecodedWindow(plan, source, rows.Layout());
  RowLayout windowLayout = rows.Layout();
  windowLayout.width = static_cast<uint32_t>(window.width);
  windowLayout.height = static_cast<uint32_t>(window.height);
  const bool shrinks = Shrinks(windowLayout, storedWidth, storedHeight);
  ColourStep colour(rows, ColourModeOf(request, format, rows.Layout().channels), ColourPlaceOf(request, shrinks));
  std::optional<CroppedRows> cropped;
  if (window.width != colour.Layout().width || window.height != colour.Layout().height) cropped.emplace(colour, window);
  RowSource& windowRows = cropped ? static_cast<RowSource&>(*cropped) : colour;
  FilterChoice filter(request, windowRows, storedWidth, storedHeight);
  RowResampler resampler(windowRows.Layout(), storedWidth, storedHeight, filter.Filter(),
                         ResampleOptions{request.linearLight});
  HandedMetadata metadata;
  if (!request.thumbnail.strip)
    metadata = HandOverMetadata(rows.Info(), format, plan.orientation != kOrientationAsStored);
  EncodeSettings settings = EncodeSettingsOf(request);
  settings.profile = colour.KeptProfile();
  settings.metadata = &metadata.blocks;
  ResultFraming framing(request, plan, resampler.TargetLayout());
  const std::optional<Colour8> flattenOnto = request.geometry ? FlattenColourOf(request.background, format)
                                                              : std::nullopt;
  ResultEncoding encoding(framing.ResultLayout(), plan.orientation, request.depth, format, settings, result.bytes,
                          flattenOnto);
  ColourSink converted(colour, resampler.TargetLayout(), framing.Start(encoding));
  if (handsOn) {
    ThreadedRowSink handedOn(resampler.TargetLayout().RowBytes(), converted);
    resampler.Run(filter.Rows(), handedOn);
    handedOn.Finish();
  } else {
    resampler.Run(filter.Rows(), converted);
  }
  framing.Finish();
  encoding.Finish();
  result.warnings = rows.Info().warnings;
  result.warnings.insert(result.warnings.end(), metadata.warnings.begin(), metadata.warnings.end());
  if (request.thumbnail.strict && !result.warnings.empty()) throw Exception(result.warnings.front());
  if (plan.frameCount > 1 && !request.firstFrame)
    result.warnings.push_back("Only the first of the animation's " + std::to_string(plan.frameCount) +
                              " frames is kept: " + std::string(format.name) + " holds one picture (--first-frame " +
                              "says so without this warning)");
  result.baseName = OutputBaseName(request.entry, request.newName);
  result.extension = format.extensions.front();
}

}  // namespace talvik
