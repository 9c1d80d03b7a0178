// What a result's pixels hold, counted as its rows pass: its distinct
// colours (alpha included) up to one more than a palette holds, whether
// every pixel is grey and every pixel opaque, and how often a pixel repeats
// the one on its left (flat art and text repeat, photographs rarely do).
// The PNG encoder chooses the file's colour type, depth and compression
// from it.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "imaging/row_source.h"

namespace talvik::png {

// A colour as one key: red, green, blue and alpha, a byte each from the low end.
using ColourKey = uint32_t;

constexpr size_t kMostPaletteColours = 256;

ColourKey ColourKeyOf(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
inline uint8_t RedOf(ColourKey key) { return static_cast<uint8_t>(key); }
inline uint8_t GreenOf(ColourKey key) { return static_cast<uint8_t>(key >> 8); }
inline uint8_t BlueOf(ColourKey key) { return static_cast<uint8_t>(key >> 16); }
inline uint8_t AlphaOf(ColourKey key) { return static_cast<uint8_t>(key >> 24); }

// The key of the pixel at `pixel`, in rows of 1 (grey), 3 or 4 channels;
// alpha is taken as opaque when ignoreAlpha is set or the rows have none.
ColourKey PixelKey(const uint8_t* pixel, uint32_t channels, bool ignoreAlpha);

class PngColourCensus {
public:
  // Rows of the layout (8-bit samples of 1, 3 or 4 channels); with
  // ignoreAlpha a fourth channel is taken as opaque.
  PngColourCensus(const RowLayout& layout, bool ignoreAlpha);

  void Count(const uint8_t* row);

  // More distinct colours than a palette holds: Colours() then lists only
  // the first of them.
  bool TooManyColours() const { return colours_.size() > kMostPaletteColours; }
  // The distinct colours in order of first appearance.
  const std::vector<ColourKey>& Colours() const { return colours_; }
  bool AllGrey() const { return allGrey_; }
  bool AllOpaque() const { return allOpaque_; }
  // Whether most pixels counted repeat the pixel on their left.
  bool MostlyFlat() const;

private:
  void Note(ColourKey key);

  RowLayout layout_;
  bool ignoreAlpha_;
  std::vector<ColourKey> colours_;
  std::unordered_set<ColourKey> seen_;
  bool allGrey_ = true;
  bool allOpaque_ = true;
  uint64_t pixels_ = 0;
  uint64_t repeats_ = 0;
};

}  // namespace talvik::png
