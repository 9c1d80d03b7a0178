// Rows of a box of a source's rows: the rows above the box are read and
// dropped one at a time, the columns beside it are left out, and the rows
// below it are never read, so a crop holds one source row at most.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/row_source.h"
#include "road/framing.h"

namespace talvik {

class CroppedRows : public RowSource {
public:
  // `box` lies within the source's layout; the source must outlive this.
  CroppedRows(RowSource& source, const PixelBox& box);

  const RowLayout& Layout() const override { return layout_; }
  void ReadRow(uint8_t* row) override;

private:
  RowSource& source_;
  RowLayout layout_;
  uint64_t rowsToSkip_ = 0;
  size_t firstByte_ = 0;
  std::vector<uint8_t> whole_;
};

}  // namespace talvik
