/*
 * Builds Little CMS profiles in memory from chromaticities and one transfer curve shared by all
 * channels. The numbers are checked first, then the curve is built, and last a grey or an RGB
 * profile around it. A null result stands for both refused numbers and a failure in the library.
 * The profile belongs to the context passed in, which must outlive it.
 */
#include "imaging/colour/made_profile.h"

#include <cmath>

namespace talvik {

namespace {

// Little CMS's parametric curve of type 4 and the number of its parameters.
constexpr cmsInt32Number kSplitPowerCurve = 4;
constexpr size_t kSplitPowerParameters = 5;

struct CurveFreer {
  void operator()(cmsToneCurve* curve) const { cmsFreeToneCurve(curve); }
};
using ToneCurve = std::unique_ptr<cmsToneCurve, CurveFreer>;

bool IsChromaticity(double x, double y) {
  // y must be above 0 because the library divides by it when it turns xyY into XYZ.
  return std::isfinite(x) && std::isfinite(y) && x >= 0 && x <= 1 && y > 0 && y <= 1;
}

bool AreChromaticities(const Chromaticities& c) {
  return IsChromaticity(c.whiteX, c.whiteY) && IsChromaticity(c.redX, c.redY) &&
         IsChromaticity(c.greenX, c.greenY) && IsChromaticity(c.blueX, c.blueY);
}

cmsCIExyY Xyy(double x, double y) { return cmsCIExyY{x, y, 1.0}; }

}  // namespace

TransferCurve SrgbTransfer() {
  constexpr double kExponent = 2.4, kOffset = 0.055, kSlope = 12.92, kBreak = 0.04045;
  // The usual form ((X + 0.055) / 1.055)^2.4 is multiplied out into aX + b, so a is 1 / 1.055 and
  // b is 0.055 / 1.055.
  return TransferCurve{kExponent, 1 / (1 + kOffset), kOffset / (1 + kOffset), 1 / kSlope, kBreak};
}

// With d = 0 the power holds from level 0 on, and the linear part c is not reached.
TransferCurve PowerTransfer(double exponent) { return TransferCurve{exponent, 1, 0, 0, 0}; }

Chromaticities SrgbChromaticities() {
  Chromaticities c;
  c.whiteX = 0.3127, c.whiteY = 0.3290;
  c.redX = 0.64, c.redY = 0.33;
  c.greenX = 0.30, c.greenY = 0.60;
  c.blueX = 0.15, c.blueY = 0.06;
  return c;
}

LcmsProfile MakeProfile(const LcmsContext& context, const Chromaticities& chromaticities,
                        const TransferCurve& curve, RowColours rows) {
  // The primaries are checked for grey rows too, though only the white point is used for them.
  if (!AreChromaticities(chromaticities) || !std::isfinite(curve.g) || curve.g <= 0) return nullptr;
  const cmsFloat64Number parameters[kSplitPowerParameters] = {curve.g, curve.a, curve.b, curve.c, curve.d};
  const ToneCurve tone(cmsBuildParametricToneCurve(context.Get(), kSplitPowerCurve, parameters));
  if (!tone) return nullptr;
  const cmsCIExyY white = Xyy(chromaticities.whiteX, chromaticities.whiteY);
  if (rows == RowColours::Grey) return LcmsProfile(cmsCreateGrayProfileTHR(context.Get(), &white, tone.get()));
  const cmsCIExyYTRIPLE primaries = {Xyy(chromaticities.redX, chromaticities.redY),
                                     Xyy(chromaticities.greenX, chromaticities.greenY),
                                     Xyy(chromaticities.blueX, chromaticities.blueY)};
  // The library stores its own copy of the curve in the profile, so tone may be freed on return.
  cmsToneCurve* curves[] = {tone.get(), tone.get(), tone.get()};
  return LcmsProfile(cmsCreateRGBProfileTHR(context.Get(), &white, &primaries, curves));
}

}  // namespace talvik
