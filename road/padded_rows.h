// A fitted picture's rows padded to the result's box: rows of the
// background above and below it, and its columns beside it. The rows take
// the channels the background needs besides the picture's own: colour for
// a coloured background around grey, alpha for one that is not opaque.
// Holds one result row.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/row_source.h"
#include "road/background.h"
#include "road/framing.h"

namespace talvik {

// The layout of the padded rows: `picture`'s samples, width x height, and
// the channels the background adds.
RowLayout PaddedLayout(const RowLayout& picture, uint32_t width, uint32_t height, const Colour8& background);

class PaddedRows : public RowSink {
public:
  // Rows of `picture`, which lie at `at` in the padded rows of `padded`
  // (PaddedLayout); `next` takes those and must outlive this sink.
  PaddedRows(const RowLayout& picture, const PixelBox& at, const RowLayout& padded, const Colour8& background,
             RowSink& next);

  void WriteRow(const uint8_t* row) override;
  // Writes the rows left below the picture; after its last row.
  void Finish();

private:
  void PassBackgroundRows(uint64_t upTo);

  RowLayout picture_;
  RowLayout padded_;
  PixelBox at_;
  RowSink& next_;
  std::vector<uint8_t> background_;  // one row of the background
  std::vector<uint8_t> row_;
  uint64_t rowsPassed_ = 0;
};

}  // namespace talvik
