#pragma once

#include <string>
#include <vector>

#include "imaging/memory_stream.h"

namespace talvik {

// A result encoded in memory, with the base name and extension it is saved under.
struct EncodedResult {
  MemoryStream bytes;
  std::string baseName;
  std::string extension;
  // What was wrong with the source and what the result left out, in the
  // user's words.
  std::vector<std::string> warnings;
};

}  // namespace talvik
