// The kinds of JPEG file the decoders are tried on: grey, YCbCr, RGB, CMYK
// and YCCK, baseline and progressive, with and without restart markers.
#pragma once

#include <ostream>

#include "tests/support/jpeg_fixtures.h"

namespace talvik::testing {

struct JpegFileKind {
  const char* name;
  J_COLOR_SPACE inputSpace;
  int components;
  J_COLOR_SPACE fileSpace;
  bool progressive;
  unsigned restartInterval;
};

inline void PrintTo(const JpegFileKind& kind, std::ostream* os) { *os << kind.name; }

inline constexpr JpegFileKind kJpegYCbCr{"YCbCr", JCS_RGB, 3, JCS_UNKNOWN, false, 0};
inline constexpr JpegFileKind kJpegYCbCrProgressive{"YCbCrProgressive", JCS_RGB, 3, JCS_UNKNOWN, true, 0};

inline constexpr JpegFileKind kJpegFileKinds[] = {
    {"Gray", JCS_GRAYSCALE, 1, JCS_UNKNOWN, false, 0},
    {"GrayProgressive", JCS_GRAYSCALE, 1, JCS_UNKNOWN, true, 0},
    kJpegYCbCr,
    {"YCbCrRestartMarkers", JCS_RGB, 3, JCS_UNKNOWN, false, 1},
    kJpegYCbCrProgressive,
    {"RgbStored", JCS_RGB, 3, JCS_RGB, false, 0},
    {"Cmyk", JCS_CMYK, 4, JCS_UNKNOWN, false, 0},
    {"CmykProgressive", JCS_CMYK, 4, JCS_UNKNOWN, true, 2},
    {"Ycck", JCS_CMYK, 4, JCS_YCCK, false, 0},
};

// A file of the kind made by libjpeg from synthetic samples.
inline Bytes JpegFileOfKind(const JpegFileKind& kind, int width, int height) {
  CompressOptions options;
  options.inputSpace = kind.inputSpace;
  options.fileSpace = kind.fileSpace;
  options.progressive = kind.progressive;
  options.restartInterval = kind.restartInterval;
  return CompressWithLibjpeg(SyntheticSamples(width, height, kind.components), options);
}

}  // namespace talvik::testing
