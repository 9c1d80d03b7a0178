// The ICC profile a source's colour description stands for, opened in a
// Little CMS context and checked against what its rows hold.
#pragma once

#include <string>

#include "imaging/colour/lcms_context.h"
#include "imaging/colour/row_colours.h"
#include "imaging/colour_description.h"

namespace talvik {

struct SourceProfile {
  // Null when the rows need no conversion (untagged or sRGB, a profile that
  // only restates sRGB, or a description that was ignored).
  LcmsProfile profile;
  // Why the description was ignored, in the user's words; empty otherwise.
  std::string warning;
};

// The embedded profile, or one made from a gamma and chromaticities or from
// H.273 code points. A profile that is too large, that the library refuses,
// or whose colour space is not the rows' is ignored with a warning.
SourceProfile SourceProfileOf(const LcmsContext& context, const ColourDescription& colour, RowColours rows);

// The profile rows are converted into: sRGB, or for grey rows a grey of
// sRGB's white and curve.
LcmsProfile SrgbProfileFor(const LcmsContext& context, RowColours rows);

}  // namespace talvik
