// How an image source describes the colours of its samples, as plain data
// that the colour step (after decoding, before resampling) and the encoders
// that embed a profile read. Nothing here converts a colour.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace talvik {

// CIE xy chromaticities of the white point and the three primaries.
struct Chromaticities {
  double whiteX = 0, whiteY = 0;
  double redX = 0, redY = 0;
  double greenX = 0, greenY = 0;
  double blueX = 0, blueY = 0;
};

// Colour given as code points of ITU-T H.273 (HEIF's and AVIF's nclx box).
// 2 means "unspecified".
struct NclxColour {
  uint16_t primaries = 2;
  uint16_t transfer = 2;
  uint16_t matrix = 2;
  bool fullRange = true;
};

struct ColourDescription {
  enum class Kind {
    Untagged,    // nothing said: taken as sRGB
    Srgb,        // said to be sRGB (PNG sRGB chunk, EXIF colour space 1)
    Icc,         // an embedded ICC profile, in `icc`
    Calibrated,  // a gamma and/or chromaticities (PNG gAMA and cHRM)
    Nclx,        // H.273 code points, in `nclx`
  };

  Kind kind = Kind::Untagged;
  // Kind::Icc: the profile's bytes as the file holds them (not yet checked).
  std::vector<uint8_t> icc;
  // Kind::Calibrated: the encoding exponent (PNG gAMA / 100000); 0 for none.
  double gamma = 0;
  // Kind::Calibrated: the primaries and white point, when given.
  std::optional<Chromaticities> chromaticities;
  // Kind::Nclx.
  NclxColour nclx;
};

}  // namespace talvik
