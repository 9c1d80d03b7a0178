/*
 * Make settles on one of two engines, and Convert only dispatches to the one that was set. The
 * source's profile is resolved first; 8-bit RGB then tries the table path, and whatever that
 * declines falls back to a Little CMS transform. Null without a new warning means the rows can
 * pass as they are.
 */
#include "imaging/colour/row_colour_transform.h"

#include "imaging/colour/colour_warnings.h"
#include "imaging/colour/source_profile.h"

namespace talvik {

namespace {

constexpr cmsUInt32Number kIntent = INTENT_PERCEPTUAL;

// Channels beyond the colour ones are declared as extra: RGB rows of 4 channels give 4 - 3 = 1,
// the alpha. Rows must therefore never have fewer channels than their colours need.
cmsUInt32Number FormatOf(const RowLayout& rows, RowColours colours) {
  const RowColoursInLcms named = InLcms(colours);
  return COLORSPACE_SH(named.pixelType) | CHANNELS_SH(named.colourChannels) |
         EXTRA_SH(rows.channels - named.colourChannels) | BYTES_SH(rows.sampleBytes);
}

}  // namespace

RowLayout ConvertedLayout(const RowLayout& rows, RowColours colours) {
  RowLayout out = rows;
  if (colours == RowColours::Ink) out.channels = kRgbChannels;
  return out;
}

std::unique_ptr<RowColourTransform> RowColourTransform::Make(const ColourDescription& colour, const RowLayout& rows,
                                                             RowColours colours, std::vector<std::string>& warnings) {
  std::unique_ptr<RowColourTransform> made(new RowColourTransform());
  // The context belongs to the object being made, so it outlives both the profiles opened in it
  // below and the finished transform.
  const LcmsContext& context = made->context_;
  SourceProfile source = SourceProfileOf(context, colour, colours);
  if (!source.warning.empty()) warnings.push_back(source.warning);
  if (!source.profile) return nullptr;
  const RowColours target = colours == RowColours::Ink ? RowColours::Rgb : colours;
  const LcmsProfile srgb = SrgbProfileFor(context, target);
  if (colours == RowColours::Rgb && rows.sampleBytes == 1) {
    made->matrixShaper_ = MatrixShaperRows::Make(source.profile.get(), srgb.get(), kIntent);
    made->channels_ = rows.channels;
    if (made->matrixShaper_) return made;
  }
  // Without this flag Little CMS skips extra channels and leaves the output's alpha bytes
  // unwritten.
  const cmsUInt32Number flags = rows.HasAlpha() ? cmsFLAGS_COPY_ALPHA : 0;
  made->transform_.reset(cmsCreateTransformTHR(context.Get(), source.profile.get(), FormatOf(rows, colours),
                                               srgb.get(), FormatOf(ConvertedLayout(rows, colours), target),
                                               kIntent, flags));
  if (!made->transform_) {
    warnings.emplace_back(kProfileUnusable);
    return nullptr;
  }
  return made;
}

void RowColourTransform::Convert(const uint8_t* in, uint8_t* out, uint32_t pixels) const {
  if (matrixShaper_)
    matrixShaper_->Convert(in, out, pixels, channels_);
  else
    cmsDoTransform(transform_.get(), in, out, pixels);
}

}  // namespace talvik
