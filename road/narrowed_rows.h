// Rows of 16-bit samples narrowed to 8 bits on their way on, as the raster
// store narrows a channel: to its high byte.
#pragma once

#include <vector>

#include "imaging/row_source.h"

namespace talvik {

class NarrowedRows : public RowSink {
public:
  // `wide` is the layout of the rows taken (2-byte samples); `next` gets the
  // same rows with 1-byte samples and must outlive this sink.
  NarrowedRows(const RowLayout& wide, RowSink& next);

  void WriteRow(const uint8_t* row) override;

private:
  RowSink& next_;
  std::vector<uint8_t> narrow_;
};

// The layout of rows after narrowing: the same, with 1-byte samples.
RowLayout NarrowLayout(const RowLayout& layout);

}  // namespace talvik
