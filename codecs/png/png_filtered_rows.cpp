/*
 * Inflates and unfilters a pass row by row, with two buffers that trade places so that the last
 * finished row becomes the one above. Begin must run before the first Next, which needs sized
 * buffers.
 */
#include "codecs/png/png_filtered_rows.h"

#include <cstring>
#include <utility>

#include "codecs/png/png_exception.h"
#include "codecs/png/png_filters.h"
#include "imaging/format_text.h"

namespace talvik::png {

void FilteredRows::Begin(size_t rowBytes) {
  current_.assign(rowBytes + 1, 0);
  previous_.assign(rowBytes + 1, 0);
}

const uint8_t* FilteredRows::Next(DecompressionStream& decompressor, size_t pixelBytes) {
  std::swap(current_, previous_);
  const size_t got = decompressor.Read(current_.data(), current_.size());
  // If nothing was read, the filter byte is zeroed too, which means no filter, and the row is all
  // zero.
  if (got < current_.size()) std::memset(current_.data() + got, 0, current_.size() - got);
  const uint8_t filter = current_[0];
  if (filter > kLastFilterType) throw PNGImageException(FormatText("Invalid PNG filter type %d", filter));
  UnfilterRow(filter, current_.data() + 1, previous_.data() + 1, current_.size() - 1, pixelBytes);
  return current_.data() + 1;
}

void FilteredRows::Release() {
  current_ = {};
  previous_ = {};
}

}  // namespace talvik::png
