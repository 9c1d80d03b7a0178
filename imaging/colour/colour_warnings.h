// What a source is told when its colour description is not used: the
// texts of its warnings.
#pragma once

namespace talvik {

inline constexpr char kProfileDamaged[] = "the colour profile is damaged; it is ignored";
inline constexpr char kProfileTooLarge[] = "the colour profile is too large; it is ignored";
inline constexpr char kProfileMismatch[] = "the colour profile does not fit the picture's colours; it is ignored";
inline constexpr char kProfileUnusable[] = "the colour profile cannot be used; it is ignored";
inline constexpr char kProfilePiecesBroken[] =
    "the colour profile's pieces are missing, repeated or out of order; it is ignored";
inline constexpr char kProfileLinked[] = "the colour profile is linked to a file, which is not opened; it is ignored";
inline constexpr char kCalibrationDamaged[] = "the colour calibration is damaged; it is ignored";
inline constexpr char kColourSpaceUnknown[] =
    "the colour description names an unknown or high-dynamic-range colour space; it is ignored";

}  // namespace talvik
