// The rows a streaming PNG decode hands out: gray, gray and alpha, RGB or
// RGBA samples of 8 bits, or 16 bits for 16-bit files. Palette files give
// their colours (with alpha when a tRNS chunk came), a tRNS key colour adds
// an alpha channel in which only pixels of the key are transparent, and gray
// of 1, 2 or 4 bits is scaled to the full 8 bits exactly.
#pragma once

#include <cstdint>

#include "codecs/png/png_constants.h"
#include "codecs/png/png_layout.h"
#include "codecs/png/png_samples.h"
#include "imaging/row_source.h"

namespace talvik::png {

// The layout of a file's rows; hasTransparency tells that a tRNS chunk
// gave a palette alpha values or named a key colour.
RowLayout OutputLayoutOf(const PngHeader& header, bool hasTransparency);

class OutputRows {
public:
  // colors must outlive this object.
  OutputRows(const PngHeader& header, bool hasTransparency, const PixelColors& colors);

  const RowLayout& Layout() const { return layout_; }
  // Converts an unfiltered row of the file into a row of Layout(). A palette
  // index past the palette raises the palette index error.
  void Convert(const uint8_t* unfiltered, uint8_t* out) const;

private:
  // Rows whose samples are the file's own go through unconverted (8 bits)
  // or only into host byte order (16 bits); the rest pixel by pixel.
  enum class Mode { Copy, SwapBytes, ByColor };

  template <size_t kSampleBytes>
  void ConvertColors(const uint8_t* unfiltered, uint8_t* out) const;

  RowLayout layout_;
  SampleLayout samples_;
  const PixelColors& colors_;
  Mode mode_ = Mode::ByColor;
};

}  // namespace talvik::png
