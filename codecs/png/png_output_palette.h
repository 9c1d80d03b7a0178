// The palette of indexed output and the lookup of pixel colours in it.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "imaging/abstract_image.h"
#include "imaging/palette.h"

namespace talvik::png {

inline constexpr int kMaxPaletteEntries = 256;

// Builds the palette of the image's colours with Palette::Build (order of
// first appearance, column by column). The scan stops at the first colour
// past 256 with "Too many colors to use indexed PNG color type".
std::unique_ptr<Palette> BuildOutputPalette(AbstractImage& image);

// Raises "Too many colors to use indexed PNG color type" for more than 256 entries.
void CheckPaletteSize(const Palette& palette);

// Answers what Palette::IndexOf answers (the last equal entry, appending a
// missing colour) without searching the palette for every pixel.
class PaletteLookup {
public:
  explicit PaletteLookup(Palette& palette);
  int IndexOf(const Rgba16& color);

private:
  // Channels packed into a key repeat with a period of 2^16, which bucket
  // counts such as 257 turn into long collision chains: mix the bits first.
  struct KeyHash {
    size_t operator()(uint64_t key) const;
  };

  Palette& palette_;
  std::unordered_map<uint64_t, int, KeyHash> indexes_;
};

}  // namespace talvik::png
