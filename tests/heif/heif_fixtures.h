// What the library's command-line decoder makes of a file, and the rows a
// source gives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/image_source.h"
#include "tests/support/heif_file_builder.h"

namespace talvik::testing {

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
