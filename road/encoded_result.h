#pragma once

#include <string>

#include "imaging/memory_stream.h"

namespace talvik {

// A result encoded in memory, with the base name and extension it is saved under.
struct EncodedResult {
  MemoryStream bytes;
  std::string baseName;
  std::string extension;
};

}  // namespace talvik
