// HEIF and AVIF files made by the library's own encoders (x265 for HEVC,
// aom for AV1), for the tests and the fuzz seeds.
#pragma once

#include <libheif/heif.h>

#include <cstdint>
#include <string>
#include <vector>

namespace talvik::testing {

using HeifBytes = std::vector<uint8_t>;

struct HeifFixture {
  heif_compression_format compression = heif_compression_HEVC;
  int width = 48;
  int height = 32;
  bool alpha = false;
  int bits = 8;  // 8, or 10 for HEVC (the AV1 encoder here codes 8 bits only)
  heif_orientation orientation = heif_orientation_normal;
  int thumbnailSide = 0;  // the bounding box of a stored thumbnail; 0: none
  // nclx code points given with the image; 0: those the library chooses.
  int primaries = 0;
  int transfer = 0;
  std::vector<uint8_t> icc = {};
  std::vector<uint8_t> exif = {};  // from the TIFF header on
  std::string xmp = {};
};

HeifBytes MakeHeifFile(const HeifFixture& fixture);

}  // namespace talvik::testing
