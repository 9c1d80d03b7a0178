// The colour of each raw pixel value of a PNG file: a palette entry, or the
// format's conversion, with a tRNS key colour made transparent.
#pragma once

#include <cstdint>
#include <vector>

#include "codecs/png/png_samples.h"
#include "imaging/palette.h"
#include "imaging/rgba16.h"

namespace talvik::png {

class PixelColors {
public:
  // Raw values are indexes into the palette's entries as they stand now.
  void UsePalette(const Palette& palette);
  // Raw values are samples of the format; with useKey, the value key gets
  // alpha AlphaTransparent and keeps its colour.
  void UseSamples(uint8_t colorType, uint8_t bitDepth, bool useKey, uint64_t key);

  // False for an index past the palette.
  bool Color(uint64_t raw, Rgba16& color) const {
    if (usePalette_) {
      if (raw >= palette_.size()) return false;
      color = palette_[static_cast<size_t>(raw)];
      return true;
    }
    color = converter_(raw);
    if (useKey_ && raw == key_) color.alpha = AlphaTransparent;
    return true;
  }

private:
  bool usePalette_ = false;
  std::vector<Rgba16> palette_;
  SampleConverter converter_ = nullptr;
  bool useKey_ = false;
  uint64_t key_ = 0;
};

}  // namespace talvik::png
