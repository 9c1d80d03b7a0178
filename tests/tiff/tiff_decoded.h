// A TIFF file's rows as the reader hands them out, and the same file as
// libtiff's own tools and converter see it, for the TIFF suites.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/image_source.h"
#include "tests/support/fixture_bytes.h"

namespace talvik::testing {

struct DecodedTiff {
  RowLayout layout;
  std::vector<uint8_t> rows;  // every row, top to bottom
  SourceInfo info;

  // Sample c of pixel (x, y) at its own width.
  uint32_t Sample(uint32_t x, uint32_t y, uint32_t c) const;
  // The same as 8 bits.
  uint32_t Sample8(uint32_t x, uint32_t y, uint32_t c) const;
};

// Reads every row through the format's source. Raises what the reader
// raises.
DecodedTiff DecodeTiff(const Bytes& bytes);

// Red, green, blue and alpha of each pixel, alpha multiplied in, top row
// first, from libtiff's RGBA converter over the file.
std::vector<uint32_t> LibraryRgba(const std::filesystem::path& file, uint32_t& width, uint32_t& height);

// Runs a command line; answers its exit status.
int RunCommand(const std::string& command);

}  // namespace talvik::testing
