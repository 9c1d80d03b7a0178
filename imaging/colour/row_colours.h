// What the channels of a row hold, as far as colour goes, and how Little
// CMS names it.
#pragma once

#include <cstdint>

#include <lcms2.h>

namespace talvik {

enum class RowColours {
  Grey,  // one grey level (and alpha)
  Rgb,   // red, green, blue (and alpha)
  Ink,   // cyan, magenta, yellow, black: 0 no ink, full scale full ink
};

struct RowColoursInLcms {
  cmsUInt32Number pixelType;     // PT_GRAY, PT_RGB, PT_CMYK
  uint32_t colourChannels;       // channels besides alpha
  cmsColorSpaceSignature space;  // of the profiles that describe them
};

constexpr RowColoursInLcms InLcms(RowColours colours) {
  constexpr uint32_t kGrey = 1, kRgb = 3, kInk = 4;
  switch (colours) {
    case RowColours::Grey:
      return {PT_GRAY, kGrey, cmsSigGrayData};
    case RowColours::Ink:
      return {PT_CMYK, kInk, cmsSigCmykData};
    case RowColours::Rgb:
      break;
  }
  return {PT_RGB, kRgb, cmsSigRgbData};
}

}  // namespace talvik
