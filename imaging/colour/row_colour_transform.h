// One transform from a source's colours into sRGB, made once per source and
// applied to its rows as they pass: 8-bit rows at 8 bits, 16-bit rows at 16
// bits, alpha copied unchanged, grey kept grey. 8-bit RGB rows of a
// matrix-shaper profile go through tables of their own (MatrixShaperRows);
// all others through Little CMS.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "imaging/colour/lcms_context.h"
#include "imaging/colour/matrix_shaper_rows.h"
#include "imaging/colour/row_colours.h"
#include "imaging/colour_description.h"
#include "imaging/row_source.h"

namespace talvik {

class RowColourTransform {
public:
  // The transform for rows of the layout holding the colours described;
  // null when none is needed (untagged and sRGB rows) or when the
  // description is ignored, which adds a warning. Ink rows (4 channels,
  // 8 bits) become RGB rows.
  static std::unique_ptr<RowColourTransform> Make(const ColourDescription& colour, const RowLayout& rows,
                                                  RowColours colours, std::vector<std::string>& warnings);

  // Converts `pixels` pixels; `out` holds the output layout's samples and
  // must not overlap `in`.
  void Convert(const uint8_t* in, uint8_t* out, uint32_t pixels) const;

  // The memory the library holds for the transform.
  uint64_t BytesHeld() const { return context_.BytesHeld(); }

private:
  RowColourTransform() = default;

  LcmsContext context_;
  LcmsTransform transform_;
  std::unique_ptr<MatrixShaperRows> matrixShaper_;
  uint32_t channels_ = 0;
};

// The layout rows of the colours have after conversion: ink becomes RGB.
RowLayout ConvertedLayout(const RowLayout& rows, RowColours colours);

}  // namespace talvik
