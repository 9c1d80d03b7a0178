// zlib's own message text for a result code, for the stream exceptions.
#pragma once

#include <string>

namespace talvik::png {

std::string ZlibMessage(int result);

// The most bytes handed to zlib in one call (its counters are 32-bit).
inline constexpr size_t kMaxZlibPiece = size_t{1} << 30;

}  // namespace talvik::png
