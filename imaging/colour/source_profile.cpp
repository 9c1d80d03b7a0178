#include "imaging/colour/source_profile.h"

#include <cmath>
#include <iterator>

#include "imaging/bits_per_byte.h"
#include "imaging/size_limits.h"
#include "imaging/colour/colour_warnings.h"
#include "imaging/colour/made_profile.h"
#include "imaging/colour/nclx_colour.h"

namespace talvik {

namespace {

// The sane range of a stored gamma's decoding exponent; outside it the
// value is a mistake, not a curve.
constexpr double kMinDecodingExponent = 0.1;
constexpr double kMaxDecodingExponent = 10;


// Device link and abstract profiles map colours to colours, not a device's
// numbers to colours: they cannot describe a picture.
bool DescribesDevice(cmsHPROFILE profile) {
  const cmsProfileClassSignature kind = cmsGetDeviceClass(profile);
  return kind != cmsSigLinkClass && kind != cmsSigAbstractClass && kind != cmsSigNamedColorClass;
}

// Profiles that only restate sRGB (most cameras' and phones' sRGB files
// carry one) give levels within rounding of the stored ones: their rows
// pass untouched, as an sRGB source's do. The primaries must match to the
// profile format's precision, give or take a rounding, and the curves to a
// quarter of a level.
constexpr double kColorantTolerance = 0.002;
constexpr double kCurveTolerance = 0.25 / 255;
constexpr int kCurvePoints = 256;

bool SameColorant(cmsHPROFILE a, cmsHPROFILE b, cmsTagSignature tag) {
  const auto* x = static_cast<const cmsCIEXYZ*>(cmsReadTag(a, tag));
  const auto* y = static_cast<const cmsCIEXYZ*>(cmsReadTag(b, tag));
  return x != nullptr && y != nullptr && std::fabs(x->X - y->X) <= kColorantTolerance &&
         std::fabs(x->Y - y->Y) <= kColorantTolerance && std::fabs(x->Z - y->Z) <= kColorantTolerance;
}

bool SameCurve(cmsHPROFILE a, cmsHPROFILE b, cmsTagSignature tag) {
  const auto* x = static_cast<const cmsToneCurve*>(cmsReadTag(a, tag));
  const auto* y = static_cast<const cmsToneCurve*>(cmsReadTag(b, tag));
  if (x == nullptr || y == nullptr) return false;
  for (int i = 0; i < kCurvePoints; ++i) {
    const auto level = static_cast<cmsFloat32Number>(i) / (kCurvePoints - 1);
    if (std::fabs(cmsEvalToneCurveFloat(x, level) - cmsEvalToneCurveFloat(y, level)) > kCurveTolerance) return false;
  }
  return true;
}

bool RestatesSrgb(const LcmsContext& context, cmsHPROFILE profile) {
  if (cmsGetColorSpace(profile) != cmsSigRgbData || !cmsIsMatrixShaper(profile)) return false;
  const LcmsProfile srgb(cmsCreate_sRGBProfileTHR(context.Get()));
  if (!srgb) return false;
  for (const cmsTagSignature tag : {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag})
    if (!SameColorant(profile, srgb.get(), tag)) return false;
  for (const cmsTagSignature tag : {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag})
    if (!SameCurve(profile, srgb.get(), tag)) return false;
  return true;
}

SourceProfile Ignored(const char* warning) { return SourceProfile{nullptr, warning}; }

// An sRGB picture's nominal calibration, as PNG writers store it beside (or
// instead of) the sRGB chunk: gAMA 45,455 and cHRM of sRGB's primaries and
// D65 white. It restates sRGB; taken literally (a pure power curve) it
// would shift every dark level of a picture that is sRGB.
constexpr double kSrgbNominalGamma = 0.45455;
constexpr double kGammaTolerance = 0.0005;
constexpr double kChromaticityTolerance = 0.001;

bool Near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

bool AreSrgbChromaticities(const Chromaticities& c) {
  const Chromaticities s = SrgbChromaticities();
  const double given[] = {c.whiteX, c.whiteY, c.redX, c.redY, c.greenX, c.greenY, c.blueX, c.blueY};
  const double srgb[] = {s.whiteX, s.whiteY, s.redX, s.redY, s.greenX, s.greenY, s.blueX, s.blueY};
  for (size_t i = 0; i < std::size(given); ++i)
    if (!Near(given[i], srgb[i], kChromaticityTolerance)) return false;
  return true;
}

bool IsNominalSrgbCalibration(const ColourDescription& colour) {
  return Near(colour.gamma, kSrgbNominalGamma, kGammaTolerance) &&
         (!colour.chromaticities || AreSrgbChromaticities(*colour.chromaticities));
}

// The header's first field is the profile's size: a profile that claims
// more bytes than it has was cut short.
bool HoldsDeclaredSize(const std::vector<uint8_t>& icc) {
  constexpr size_t kSizeFieldBytes = 4;
  if (icc.size() < kSizeFieldBytes) return false;
  uint64_t declared = 0;
  for (size_t i = 0; i < kSizeFieldBytes; ++i) declared = declared << kBitsPerByte | icc[i];
  return declared <= icc.size();
}

SourceProfile EmbeddedProfile(const LcmsContext& context, const std::vector<uint8_t>& icc, RowColours rows) {
  if (icc.size() > kMaxProfileBytes) return Ignored(kProfileTooLarge);
  if (!HoldsDeclaredSize(icc)) return Ignored(kProfileDamaged);
  LcmsProfile profile(cmsOpenProfileFromMemTHR(context.Get(), icc.data(), static_cast<cmsUInt32Number>(icc.size())));
  if (!profile || !DescribesDevice(profile.get())) return Ignored(kProfileDamaged);
  if (cmsGetColorSpace(profile.get()) != InLcms(rows).space) return Ignored(kProfileMismatch);
  if (RestatesSrgb(context, profile.get())) return {};
  return SourceProfile{std::move(profile), {}};
}

SourceProfile CalibratedProfile(const LcmsContext& context, const ColourDescription& colour, RowColours rows) {
  if (rows == RowColours::Ink) return Ignored(kProfileMismatch);
  if (IsNominalSrgbCalibration(colour)) return {};
  TransferCurve curve = SrgbTransfer();
  if (colour.gamma != 0) {
    const double exponent = 1 / colour.gamma;
    if (!(exponent >= kMinDecodingExponent && exponent <= kMaxDecodingExponent)) return Ignored(kCalibrationDamaged);
    curve = PowerTransfer(exponent);
  }
  LcmsProfile profile = MakeProfile(context, colour.chromaticities.value_or(SrgbChromaticities()), curve, rows);
  if (!profile) return Ignored(kCalibrationDamaged);
  return SourceProfile{std::move(profile), {}};
}

SourceProfile NclxProfile(const LcmsContext& context, const NclxColour& nclx, RowColours rows) {
  if (IsSrgbNclx(nclx)) return {};
  if (rows == RowColours::Ink) return Ignored(kProfileMismatch);
  const std::optional<Chromaticities> primaries = NclxPrimaries(nclx.primaries);
  const std::optional<TransferCurve> curve = NclxTransfer(nclx.transfer);
  if (!primaries || !curve) return Ignored(kColourSpaceUnknown);
  LcmsProfile profile = MakeProfile(context, *primaries, *curve, rows);
  if (!profile) return Ignored(kColourSpaceUnknown);
  return SourceProfile{std::move(profile), {}};
}

}  // namespace

SourceProfile SourceProfileOf(const LcmsContext& context, const ColourDescription& colour, RowColours rows) {
  switch (colour.kind) {
    case ColourDescription::Kind::Untagged:
    case ColourDescription::Kind::Srgb:
      return {};
    case ColourDescription::Kind::Icc:
      return EmbeddedProfile(context, colour.icc, rows);
    case ColourDescription::Kind::Calibrated:
      return CalibratedProfile(context, colour, rows);
    case ColourDescription::Kind::Nclx:
      return NclxProfile(context, colour.nclx, rows);
  }
  return {};
}

LcmsProfile SrgbProfileFor(const LcmsContext& context, RowColours rows) {
  if (rows == RowColours::Grey) return MakeProfile(context, SrgbChromaticities(), SrgbTransfer(), rows);
  return LcmsProfile(cmsCreate_sRGBProfileTHR(context.Get()));
}

}  // namespace talvik
