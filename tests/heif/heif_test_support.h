// Opening test files through the registry, as every caller opens them.
#pragma once

#include <memory>

#include "codecs/format_registry.h"
#include "imaging/memory_stream.h"
#include "tests/heif/heif_fixtures.h"

namespace talvik::testing {

// The stream must outlive the source.
inline std::unique_ptr<ImageSource> OpenByContent(MemoryStream& stream, const HeifBytes& file) {
  stream.Assign(file.data(), file.size());
  const FormatDescription* format = FormatForHead(file);
  if (format == nullptr) throw std::runtime_error("no format recognises the file");
  return format->openSource(stream);
}

}  // namespace talvik::testing
