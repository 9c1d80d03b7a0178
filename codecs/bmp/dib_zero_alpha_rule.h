// A 32-bit file whose alpha bytes are all zero was written by a program that
// left the fourth byte unused; reading it as transparent would make the whole
// picture invisible, so such a file is kept as an opaque 32-bit image. The
// rule watches the decoded pixels as a step after decoding, and turns the
// store's alpha off once the read is done.
#pragma once

#include <cstdint>

#include "imaging/raster_image.h"
#include "imaging/rgba16.h"

namespace talvik {

class DibZeroAlphaRule {
public:
  // Before a read, when nothing is known of the file yet.
  void Begin() { allZero_ = true; }
  // count decoded pixels of a file of bitCount bits; only those of 32-bit
  // files carry alpha bytes.
  void Observe(uint8_t bitCount, const Rgba16* colors, uint32_t count);
  // True while no 32-bit pixel read had a non-zero alpha.
  bool AllZero() const { return allZero_; }
  // After the read, for a store given the layout of depth bits: drops the
  // store's alpha channel when the rule holds. True when it did.
  bool Apply(RasterImage& store, uint32_t depth) const;

private:
  bool allZero_ = true;
};

}  // namespace talvik
