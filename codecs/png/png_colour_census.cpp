/*
 * Gathers colour statistics from rows of 8-bit pixels, one Count call per row. Count turns each
 * pixel into a 32-bit key, tallies repeats of the left neighbour and passes the other keys to
 * Note, which updates the grey and opaque flags and the list of distinct colours.
 */
#include "codecs/png/png_colour_census.h"

namespace talvik::png {

namespace {

constexpr uint8_t kOpaque = 255;
constexpr uint32_t kAlphaChannels = 4;
// Pixels that repeat their left neighbour, per this many pixels counted,
// from which a picture counts as flat.
constexpr uint64_t kFlatShareNumerator = 1;
constexpr uint64_t kFlatShareDenominator = 2;

}  // namespace

ColourKey ColourKeyOf(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
  return ColourKey{red} | (ColourKey{green} << 8) | (ColourKey{blue} << 16) | (ColourKey{alpha} << 24);
}

ColourKey PixelKey(const uint8_t* pixel, uint32_t channels, bool ignoreAlpha) {
  if (channels == kGreyChannels) return ColourKeyOf(pixel[0], pixel[0], pixel[0], kOpaque);
  const uint8_t alpha = channels == kAlphaChannels && !ignoreAlpha ? pixel[3] : kOpaque;
  return ColourKeyOf(pixel[0], pixel[1], pixel[2], alpha);
}

PngColourCensus::PngColourCensus(const RowLayout& layout, bool ignoreAlpha)
    : layout_(layout), ignoreAlpha_(ignoreAlpha) {}

void PngColourCensus::Count(const uint8_t* row) {
  const uint32_t channels = layout_.channels;
  ColourKey left = 0;
  for (uint32_t x = 0; x < layout_.width; ++x, row += channels) {
    const ColourKey key = PixelKey(row, channels, ignoreAlpha_);
    // The test on x keeps a row's first pixel from matching the initial 0, which is also the key
    // of fully transparent black.
    if (x > 0 && key == left) {
      ++repeats_;
      continue;
    }
    left = key;
    Note(key);
  }
  pixels_ += layout_.width;
}

// A repeated pixel tells nothing new, so Count notes only the others.
void PngColourCensus::Note(ColourKey key) {
  allGrey_ = allGrey_ && RedOf(key) == GreenOf(key) && RedOf(key) == BlueOf(key);
  allOpaque_ = allOpaque_ && AlphaOf(key) == kOpaque;
  if (TooManyColours() || !seen_.insert(key).second) return;
  colours_.push_back(key);
  // The 257th colour settles the question, so the set is no longer needed; the list keeps its 257
  // entries.
  if (TooManyColours()) seen_.clear();
}

bool PngColourCensus::MostlyFlat() const {
  // Multiplied out to avoid a division: 50 repeats in 100 pixels give 100 >= 100 and count as
  // flat, as does a census without pixels.
  return repeats_ * kFlatShareDenominator >= pixels_ * kFlatShareNumerator;
}

}  // namespace talvik::png
