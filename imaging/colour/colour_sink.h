// The end of a colour step that left its conversion to the result: each
// filtered row is converted into sRGB on its way to the next sink. Holds
// one row of the result's width.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/colour/colour_step.h"
#include "imaging/row_source.h"

namespace talvik {

class ColourSink : public RowSink {
public:
  // `rows` is the layout of the rows written; the step must outlive the
  // sink. Without a transform left to the result, rows pass unchanged.
  ColourSink(const ColourStep& step, const RowLayout& rows, RowSink& next);

  void WriteRow(const uint8_t* row) override;

private:
  const RowColourTransform* transform_;
  uint32_t width_;
  RowSink& next_;
  std::vector<uint8_t> converted_;
};

}  // namespace talvik
