// The library's command-line decoder as a reference, and WebP files opened
// through our source.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "imaging/colour_description.h"
#include "imaging/image_source.h"
#include "imaging/memory_stream.h"
#include "tests/support/row_samples.h"
#include "tests/support/webp_file_builder.h"

namespace talvik::testing {

// The file opened through the registry's WebP description, over a stream
// of its own.
struct OpenedWebp {
  explicit OpenedWebp(const WebpBytes& file);
  MemoryStream stream;
  std::unique_ptr<ImageSource> source;
};

struct DecodedPicture {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgba;
};

// A colour description of an embedded profile of the bytes.
ColourDescription IccProfile(std::vector<uint8_t> bytes);

// Whether dwebp is installed.
bool HaveDwebp();
// The file as dwebp decodes it (at width x height when given).
DecodedPicture DecodeWithDwebp(const std::filesystem::path& file, uint32_t width = 0, uint32_t height = 0);

}  // namespace talvik::testing
