/*
 * Translates numeric colour codes into the chromaticities and transfer curve that MakeProfile
 * takes. Primaries come from a table and transfers from a switch, each looked up independently of
 * the other, and an unknown code gives an empty result. IsSrgbNclx answers from the codes alone,
 * without either lookup.
 */
#include "imaging/colour/nclx_colour.h"

#include <array>

namespace talvik {

namespace {

constexpr uint16_t kUnspecified = 2;
constexpr uint16_t kBt709Primaries = 1;
constexpr uint16_t kSrgbTransfer = 13;

constexpr double kD65X = 0.3127, kD65Y = 0.3290;
constexpr double kIlluminantCX = 0.310, kIlluminantCY = 0.316;
constexpr double kDciWhiteX = 0.314, kDciWhiteY = 0.351;

struct PrimariesEntry {
  uint16_t code;
  Chromaticities chromaticities;
};

// white x, y; red x, y; green x, y; blue x, y.
constexpr std::array<PrimariesEntry, 10> kPrimaries = {{
    {1, {kD65X, kD65Y, 0.640, 0.330, 0.300, 0.600, 0.150, 0.060}},
    {4, {kIlluminantCX, kIlluminantCY, 0.67, 0.33, 0.21, 0.71, 0.14, 0.08}},
    {5, {kD65X, kD65Y, 0.64, 0.33, 0.29, 0.60, 0.15, 0.06}},
    {6, {kD65X, kD65Y, 0.630, 0.340, 0.310, 0.595, 0.155, 0.070}},
    {7, {kD65X, kD65Y, 0.630, 0.340, 0.310, 0.595, 0.155, 0.070}},
    {8, {kIlluminantCX, kIlluminantCY, 0.681, 0.319, 0.243, 0.692, 0.145, 0.049}},
    {9, {kD65X, kD65Y, 0.708, 0.292, 0.170, 0.797, 0.131, 0.046}},
    {11, {kDciWhiteX, kDciWhiteY, 0.680, 0.320, 0.265, 0.690, 0.150, 0.060}},
    {12, {kD65X, kD65Y, 0.680, 0.320, 0.265, 0.690, 0.150, 0.060}},
    {22, {kD65X, kD65Y, 0.630, 0.340, 0.295, 0.605, 0.155, 0.077}},
}};

// A camera curve V = (1 + k) L^p - k from L = knee on, V = slope L below,
// undone.
TransferCurve UndoCameraCurve(double k, double power, double slope, double knee) {
  // Solved for light, the upper part is L = ((V + k) / (1 + k))^(1 / p), which gives the first
  // three numbers. The knee is given in light but TransferCurve wants it as a stored level, hence
  // slope * knee: 4.5 x 0.018 = 0.081 for the BT.709 curve.
  return TransferCurve{1 / power, 1 / (1 + k), k / (1 + k), 1 / slope, slope * knee};
}

}  // namespace

bool IsSrgbNclx(const NclxColour& nclx) {
  // Either code may be unspecified, or both. BT.709 primaries with transfer 1 are not sRGB: that
  // code has the camera curve.
  return (nclx.primaries == kBt709Primaries || nclx.primaries == kUnspecified) &&
         (nclx.transfer == kSrgbTransfer || nclx.transfer == kUnspecified);
}

std::optional<Chromaticities> NclxPrimaries(uint16_t code) {
  // Answered before the search because the table has no entry for this code.
  if (code == kUnspecified) return SrgbChromaticities();
  for (const PrimariesEntry& entry : kPrimaries)
    if (entry.code == code) return entry.chromaticities;
  return std::nullopt;
}

std::optional<TransferCurve> NclxTransfer(uint16_t code) {
  constexpr double kBt709Offset = 0.099, kBt709Power = 0.45, kBt709Slope = 4.5, kBt709Knee = 0.018;
  constexpr double kSmpte240Offset = 0.1115, kSmpte240Slope = 4.0, kSmpte240Knee = 0.0228;
  constexpr double kGamma22 = 2.2, kGamma28 = 2.8, kLinear = 1.0;
  switch (code) {
    case 1:
    case 6:
    case 14:
    case 15:
      return UndoCameraCurve(kBt709Offset, kBt709Power, kBt709Slope, kBt709Knee);
    case 4:
      return PowerTransfer(kGamma22);
    case 5:
      return PowerTransfer(kGamma28);
    case 7:
      return UndoCameraCurve(kSmpte240Offset, kBt709Power, kSmpte240Slope, kSmpte240Knee);
    case 8:
      // An exponent of 1 leaves the levels as they are: they already hold linear light.
      return PowerTransfer(kLinear);
    case kUnspecified:
    case kSrgbTransfer:
      return SrgbTransfer();
    default:
      return std::nullopt;
  }
}

}  // namespace talvik
