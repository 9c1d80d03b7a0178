#include "codecs/bmp/dib_zero_alpha_rule.h"

#include <algorithm>

#include "imaging/raw_image.h"

namespace talvik {

namespace {

constexpr uint32_t kAlphaBitCount = 32;

// Turns the store's alpha channel off in place: pixels, buffers and mask bits
// are kept, only the layout stops reading alpha. The store re-chooses its
// accessors when it takes the raw image back (and forgets that its mask was
// used, which the caller restores).
void DropAlphaChannel(RasterImage& store) {
  RawImage raw;
  store.GetRawImage(raw, true);
  raw.Description.AlphaBits = 0;
  store.SetRawImage(raw, true);
}

}  // namespace

void DibZeroAlphaRule::Observe(uint8_t bitCount, const Rgba16* colors, uint32_t count) {
  if (bitCount != kAlphaBitCount || !allZero_) return;
  allZero_ = std::all_of(colors, colors + count, [](const Rgba16& c) { return c.alpha == 0; });
}

bool DibZeroAlphaRule::Apply(RasterImage& store, uint32_t depth) const {
  if (!allZero_ || depth != kAlphaBitCount) return false;
  DropAlphaChannel(store);
  return true;
}

}  // namespace talvik
