#include "imaging/colour/colour_step.h"

#include "imaging/colour/ink_to_rgb.h"
#include "imaging/colour/source_profile.h"

namespace talvik {

namespace {

RowColours ColoursOf(const RowLayout& rows, bool ink) {
  if (ink) return RowColours::Ink;
  return rows.channels <= kGreyAlphaChannels ? RowColours::Grey : RowColours::Rgb;
}

// A transform's precalculated tables: a 16-bit grid of 17 points on each
// of four ink axes, or the curves and grid of an RGB one, with room.
constexpr uint64_t kTransformBytes = uint64_t{2} << 20;

}  // namespace

uint64_t ColourStepBytes(const ColourDescription& colour, const RowLayout& rows) {
  using Kind = ColourDescription::Kind;
  if (colour.kind == Kind::Untagged || colour.kind == Kind::Srgb) return 0;
  return 2 * uint64_t{colour.icc.size()} + kTransformBytes + rows.RowBytes();
}

ColourStep::ColourStep(ImageSource& source, ColourMode mode, ColourPlace place)
    : source_(source), layout_(source.Layout()) {
  if (mode == ColourMode::AsStored) return;
  const bool ink = source.HandInkRows();
  const RowLayout stored = source.Layout();
  const RowColours colours = ColoursOf(stored, ink);
  if (mode == ColourMode::KeepProfile && !ink && KeepsEmbeddedProfile(colours)) return;
  transform_ = RowColourTransform::Make(source.Info().colour, stored, colours, source.Info().warnings);
  inkRule_ = ink && !transform_;
  late_ = place == ColourPlace::ResultRows && !ink && transform_;
  if (late_) return;
  layout_ = ConvertedLayout(stored, colours);
  if (Converts()) stored_.resize(stored.RowBytes());
}

ColourStep::~ColourStep() = default;

// An embedded profile that the library reads and that fits the rows is
// kept; one that does not is ignored (with its warning) and the rows, taken
// as sRGB, pass unchanged. Other descriptions are converted.
bool ColourStep::KeepsEmbeddedProfile(RowColours colours) {
  const ColourDescription& colour = source_.Info().colour;
  if (colour.kind != ColourDescription::Kind::Icc) return false;
  const LcmsContext context;
  const SourceProfile profile = SourceProfileOf(context, colour, colours);
  if (profile.warning.empty())
    kept_ = &colour;
  else
    source_.Info().warnings.push_back(profile.warning);
  return true;
}

void ColourStep::ReadRow(uint8_t* row) {
  if (!Converts()) {
    source_.ReadRow(row);
    return;
  }
  source_.ReadRow(stored_.data());
  if (transform_)
    transform_->Convert(stored_.data(), row, layout_.width);
  else
    InkToRgb(stored_.data(), row, layout_.width);
}

}  // namespace talvik
