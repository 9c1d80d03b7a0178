// Writes an ICC profile for the tagged-source benchmark: a wide-gamut RGB
// profile of AdobeRGB's primaries and a 2.2 curve, made by Little CMS.
//   make_profile FILE
#include <cstdio>
#include <vector>

#include <lcms2.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_profile FILE\n");
    return 2;
  }
  constexpr double kGamma = 2.2;
  const cmsCIExyY white = {0.3127, 0.3290, 1};
  const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}};
  cmsToneCurve* curve = cmsBuildGamma(nullptr, kGamma);
  cmsToneCurve* curves[] = {curve, curve, curve};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsFreeToneCurve(curve);
  const bool saved = profile != nullptr && cmsSaveProfileToFile(profile, argv[1]);
  if (profile != nullptr) cmsCloseProfile(profile);
  if (!saved) std::fprintf(stderr, "cannot write %s\n", argv[1]);
  return saved ? 0 : 1;
}
