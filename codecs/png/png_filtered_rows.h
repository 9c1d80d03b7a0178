// The rows of one pass as they come out of the inflated data: a filter-type
// byte and the filtered bytes, undone against the row above.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "codecs/png/zlib_streams.h"

namespace talvik::png {

class FilteredRows {
public:
  // Starts a pass of rows of rowBytes bytes (without the filter byte); the
  // row above the first is all zero.
  void Begin(size_t rowBytes);
  // Inflates the next row and undoes its filter. What the zlib stream no
  // longer holds reads as zero; a filter type above 4 raises
  // PNGImageException. The row stays valid until the next call.
  const uint8_t* Next(DecompressionStream& decompressor, size_t pixelBytes);
  // Gives the buffers back.
  void Release();

private:
  // Byte 0 of a row buffer holds the row's filter type.
  std::vector<uint8_t> current_;
  std::vector<uint8_t> previous_;
};

}  // namespace talvik::png
