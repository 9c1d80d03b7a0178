// HEIF and AVIF files made by the library's own encoders for the tests, and
// what the library's command-line decoder makes of a file.
#pragma once

#include <libheif/heif.h>

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/image_source.h"

namespace talvik::testing {

using HeifBytes = std::vector<uint8_t>;

struct HeifFixture {
  heif_compression_format compression = heif_compression_HEVC;
  int width = 48;
  int height = 32;
  bool alpha = false;
  int bits = 8;  // 8, or 10 for HEVC (the AV1 encoder here codes 8 bits only)
  heif_orientation orientation = heif_orientation_normal;
  int thumbnailSide = 0;
  // nclx code points given with the image; 0: those the library chooses.
  int primaries = 0;
  int transfer = 0;  // the bounding box of a stored thumbnail; 0: none
  std::vector<uint8_t> icc = {};
  std::vector<uint8_t> exif = {};  // from the TIFF header on
  std::string xmp = {};
};

HeifBytes MakeHeifFile(const HeifFixture& fixture);

// Decoded rows and their layout.
struct DecodedRows {
  RowLayout layout;
  std::vector<uint8_t> samples;
  // The sample at a position (16-bit samples as numbers).
  uint32_t At(size_t index) const;
};

// Every row of a source.
DecodedRows ReadAllRows(ImageSource& source);

// The file decoded by heif-convert into PNG and read back; false (with a
// reason) when the tool is missing or fails.
bool DecodeWithHeifConvert(const HeifBytes& file, DecodedRows& rows, std::string& reason);

}  // namespace talvik::testing
