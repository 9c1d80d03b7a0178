// Rows turned upright by an EXIF orientation. A turn needs the whole
// picture: the stored rows are kept (the one whole copy of a result the
// rows road makes), then handed on upright when they are complete.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/row_source.h"

namespace talvik {

class UprightRows : public RowSink {
public:
  // `stored` is the layout of the rows taken; `next` gets the rows of
  // OrientedLayout(stored, orientation) and must outlive this sink.
  UprightRows(const RowLayout& stored, int orientation, RowSink& next);

  // Keeps a stored row; raises std::logic_error past the last.
  void WriteRow(const uint8_t* row) override;
  // Hands every upright row on, top to bottom.
  void Finish();

private:
  RowLayout stored_;
  int orientation_;
  RowSink& next_;
  std::unique_ptr<uint8_t[]> pixels_;
  uint32_t rowsKept_ = 0;
  std::vector<uint8_t> upright_;
};

}  // namespace talvik
