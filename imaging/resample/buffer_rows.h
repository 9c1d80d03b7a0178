// Rows kept in memory, for whole-image work, tools and tests: a source that
// gives the rows of a packed buffer and a sink that collects rows into one.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/row_source.h"

namespace talvik {

// Gives layout.height rows of layout.RowBytes() bytes from `pixels`, which
// must outlive it.
class BufferRowSource : public RowSource {
 public:
  BufferRowSource(const RowLayout& layout, const uint8_t* pixels) : layout_(layout), pixels_(pixels) {}

  const RowLayout& Layout() const override { return layout_; }
  // Raises Exception when asked for more rows than the layout has.
  void ReadRow(uint8_t* row) override;

 private:
  RowLayout layout_;
  const uint8_t* pixels_;
  uint32_t nextRow_ = 0;
};

// Appends every row it takes (rowBytes each) to `pixels`.
class BufferRowSink : public RowSink {
 public:
  BufferRowSink(size_t rowBytes, std::vector<uint8_t>& pixels) : rowBytes_(rowBytes), pixels_(pixels) {}

  void WriteRow(const uint8_t* row) override { pixels_.insert(pixels_.end(), row, row + rowBytes_); }

 private:
  size_t rowBytes_;
  std::vector<uint8_t>& pixels_;
};

}  // namespace talvik
