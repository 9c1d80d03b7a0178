#include "road/colour_choice.h"

namespace talvik {

ColourMode ColourModeOf(const ResizeRequest& request, const FormatDescription& format, uint32_t sourceChannels) {
  if (!request.geometry) return ColourMode::AsStored;
  const ThumbnailChoices& choices = request.thumbnail;
  if (!choices.keepProfile || choices.strip || !format.carries.icc) return ColourMode::ToSrgb;
  // A grey profile fits grey files only, and grey results may be written
  // in colour (at 24 or 32 bits, or as a PNG colour table): grey sources
  // are converted.
  return sourceChannels <= kGreyAlphaChannels ? ColourMode::ToSrgb : ColourMode::KeepProfile;
}

}  // namespace talvik
