// Profiles made from a few numbers: primaries, a white point and a
// transfer curve, for sources that describe their colours that way (a PNG
// file's gAMA and cHRM, a BMP file's calibrated endpoints, H.273 code
// points) instead of embedding a profile.
#pragma once

#include "imaging/colour/lcms_context.h"
#include "imaging/colour/row_colours.h"
#include "imaging/colour_description.h"

namespace talvik {

// From stored level X (0 to 1) to linear light Y: Y = (aX + b)^g from X = d
// on, Y = cX below (Little CMS's parametric curve of type 4).
struct TransferCurve {
  double g = 1, a = 1, b = 0, c = 0, d = 0;
};

TransferCurve SrgbTransfer();
// Y = X^exponent.
TransferCurve PowerTransfer(double exponent);

Chromaticities SrgbChromaticities();

// An RGB profile (or, for grey rows, a grey one of the white point) of the
// chromaticities and curve; null when the library refuses them (primaries
// on a line, a white point of y = 0).
LcmsProfile MakeProfile(const LcmsContext& context, const Chromaticities& chromaticities,
                        const TransferCurve& curve, RowColours rows);

}  // namespace talvik
