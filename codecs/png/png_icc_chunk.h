// A PNG file's iCCP chunk: a name of 1 to 79 bytes, a zero, the
// compression method (0, deflate) and the profile deflated. Read profiles
// are inflated only up to kMaxProfileBytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "imaging/stream.h"

namespace talvik {

struct PngIccProfile {
  std::vector<uint8_t> icc;  // empty when the chunk gave none
  std::string warning;       // why, in the user's words
};

PngIccProfile InflatePngIccChunk(std::span<const uint8_t> data);

// Writes the profile as an iCCP chunk (after IHDR, before PLTE and IDAT).
void EmitIccChunk(Stream& stream, std::span<const uint8_t> profile);

}  // namespace talvik
