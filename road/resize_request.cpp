/*
 * Turns a request's choices into the values the roads work with: a depth, a side, the result's
 * format, the encoder's settings and the choice of road. Bad side text is held until the side is
 * used, while an unknown depth index raises at once.
 */
#include "road/resize_request.h"

#include "codecs/format_registry.h"
#include "imaging/exception.h"
#include "road/integer_text.h"

namespace talvik {

DepthChoice DepthChoiceAtIndex(int index) {
  // Auto (2) is the last index accepted, so 3 raises although Depth16 has that value.
  if (index < 0 || index > static_cast<int>(DepthChoice::Auto)) throw Exception("Unknown depth");
  return static_cast<DepthChoice>(index);
}

SideChoice SideChoice::FromText(const std::string& text) {
  SideChoice side;
  try {
    side.value_ = StrToInt(text);
  } catch (const EConvertError&) {
    side.valid_ = false;
    side.text_ = text;
  }
  return side;
}

void SideChoice::CheckNumber() const {
  if (!valid_) RaiseInvalidInteger(text_);
}

int SideChoice::For(int sourceSide) const {
  CheckNumber();
  // For a source side of 800, a value of 0 or -5 gives 800 and 300 gives 300.
  return value_ > 0 ? value_ : sourceSide;
}

const FormatDescription& ResultFormat(const ResizeRequest& request, const FormatDescription& sourceFormat) {
  if (request.outputFormat != nullptr) {
    if (!request.outputFormat->CanWrite()) throw Exception("Unknown picture extension");
    return *request.outputFormat;
  }
  return sourceFormat.CanWrite() ? sourceFormat : *FormatNamed("PNG");
}

EncodeSettings EncodeSettingsOf(const ResizeRequest& request) {
  EncodeSettings settings;
  settings.quality = request.quality;
  // Without a geometry only the quality is passed on, and the thumbnail choices are ignored.
  if (!request.geometry) return settings;
  const ThumbnailChoices& choices = request.thumbnail;
  settings.fewestBytes = true;
  settings.progressive = choices.progressive;
  settings.subsampling = choices.subsampling;
  settings.lossless = choices.lossless;
  settings.effort = choices.effort;
  settings.pngLevel = choices.pngLevel;
  return settings;
}

bool UsesResampling(const ResizeRequest& request) {
  return request.geometry.has_value() || request.filter != ResampleFilter::Nearest;
}

}  // namespace talvik
