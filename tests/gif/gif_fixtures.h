// GIF files opened through our source.
#pragma once

#include <memory>

#include "imaging/image_source.h"
#include "imaging/memory_stream.h"
#include "tests/support/gif_file_builder.h"
#include "tests/support/row_samples.h"

namespace talvik::testing {

// The file opened through the registry's GIF description.
struct OpenedGif {
  explicit OpenedGif(const GifBytes& file);
  MemoryStream stream;
  std::unique_ptr<ImageSource> source;
};

}  // namespace talvik::testing
