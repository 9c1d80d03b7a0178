/*
 * Turns an image's colours into what a PNG file needs: the kind of transparency, the palette of
 * indexed output and the sample bytes of a pixel. ClassifyAlpha walks the colours once to find a
 * candidate key and, unless partial alpha turned up, a second time to test it. That test reduces
 * colours the way the sample writers do, so the two have to change together. Indexed output builds
 * its palette first, then resolves pixels through a map laid over it.
 */
#include "codecs/png/png_output_pixels.h"

#include <vector>

#include "codecs/png/png_constants.h"
#include "codecs/png/png_exception.h"
#include "imaging/big_endian.h"

namespace talvik::png {

namespace {

constexpr uint16_t kTransparentLimit8 = 0xFF;  // alpha whose high byte is 0
constexpr uint16_t kTransparentLimit16 = 0;
constexpr int kHighByteShift = 8;

// Visits the scanned colours in order until visit answers false.
template <typename Visit>
void ForEachScannedColor(AbstractImage& image, Visit visit) {
  if (image.PaletteMode()) {
    const Palette& palette = *image.GetPalette();
    // Entries count whether or not a pixel uses them, so one unused entry of partial alpha is
    // enough to ask for a full alpha channel.
    for (int i = palette.Count() - 1; i >= 0; --i)
      if (!visit(palette.GetColor(i))) return;
    return;
  }
  std::vector<Rgba16> row(static_cast<size_t>(image.Width()));
  for (int y = image.Height() - 1; y >= 0; --y) {
    image.GetRow(y, row.data());
    for (int x = image.Width() - 1; x >= 0; --x)
      if (!visit(row[static_cast<size_t>(x)])) return;
  }
}

}  // namespace

bool SameOutputColor(const Rgba16& a, const Rgba16& b, bool grayOutput, bool wordSamples) {
  // Gray is computed from the full channels and cut afterwards, as Gray8 does. Red 0x1234 and red
  // 0x12FF both become 0x12 in 8-bit output and compare equal, but differ in 16-bit output.
  const int shift = wordSamples ? 0 : kHighByteShift;
  if (grayOutput) return (ColorToGray(a) >> shift) == (ColorToGray(b) >> shift);
  return (a.red >> shift) == (b.red >> shift) && (a.green >> shift) == (b.green >> shift) &&
         (a.blue >> shift) == (b.blue >> shift);
}

AlphaScanResult ClassifyAlpha(AbstractImage& image, bool grayOutput, bool wordSamples) {
  const uint16_t limit = wordSamples ? kTransparentLimit16 : kTransparentLimit8;
  AlphaScanResult result;
  result.transparentKey.alpha = AlphaOpaque;
  bool transparentSeen = false;
  bool partialSeen = false;
  ForEachScannedColor(image, [&](const Rgba16& color) {
    if (color.alpha <= limit) {
      transparentSeen = true;
      // Strictly lower, so among colours of equal alpha the first one met stays the key.
      if (color.alpha < result.transparentKey.alpha) result.transparentKey = color;
    } else if (color.alpha < AlphaOpaque) {
      partialSeen = true;
    }
    return !partialSeen;
  });
  if (partialSeen) {
    result.alphaClass = AlphaClass::FullAlpha;
    return result;
  }
  if (!transparentSeen) return result;

  bool keyValid = true;
  const Rgba16 key = result.transparentKey;
  ForEachScannedColor(image, [&](const Rgba16& color) {
    const bool transparent = color.alpha <= limit;
    // Fails both ways: on a transparent colour unlike the key and on a visible colour like it.
    // Transparent white beside opaque white ends as FullAlpha, since a key would hide both.
    keyValid = transparent == SameOutputColor(color, key, grayOutput, wordSamples);
    return keyValid;
  });
  result.alphaClass = keyValid ? AlphaClass::TransparentColor : AlphaClass::FullAlpha;
  return result;
}

namespace {

constexpr int kInitialCapacity = 16;

[[noreturn]] void RaiseTooManyColors() { throw PNGImageException("Too many colors to use indexed PNG color type"); }

// A palette that refuses its 257th entry, so building it from a many-coloured
// image stops early instead of growing without bound.
class BoundedPalette : public Palette {
public:
  BoundedPalette() : Palette(kInitialCapacity) {}

  int Add(const Rgba16& color) override {
    // Tested before adding: with 255 entries the 256th still goes in, and the 257th throws with
    // the palette unchanged.
    if (Count() >= kMaxPaletteEntries) RaiseTooManyColors();
    return Palette::Add(color);
  }
};

uint64_t ColorKey(const Rgba16& c) {
  // Each channel has 16 bits of its own, so keys are equal only for equal colours, alpha included.
  // Red 1 and green 2, the rest 0, give 0x20001.
  return uint64_t{c.red} | (uint64_t{c.green} << 16) | (uint64_t{c.blue} << 32) | (uint64_t{c.alpha} << 48);
}

}  // namespace

// The finalizer of MurmurHash3: every input bit affects every output bit.
size_t PaletteLookup::KeyHash::operator()(uint64_t key) const {
  constexpr uint64_t kMultiplier1 = 0xFF51AFD7ED558CCDull;
  constexpr uint64_t kMultiplier2 = 0xC4CEB9FE1A85EC53ull;
  constexpr int kShift = 33;
  // Multiplying carries bits only upwards, so each shift folds the high bits down again to reach
  // the low ones.
  key ^= key >> kShift;
  key *= kMultiplier1;
  key ^= key >> kShift;
  key *= kMultiplier2;
  key ^= key >> kShift;
  return static_cast<size_t>(key);
}

std::unique_ptr<Palette> BuildOutputPalette(AbstractImage& image) {
  auto palette = std::make_unique<BoundedPalette>();
  palette->Build(image);
  return palette;
}

void CheckPaletteSize(const Palette& palette) {
  if (palette.Count() > kMaxPaletteEntries) RaiseTooManyColors();
}

// The palette is held by reference and must outlive the lookup; entries changed in it elsewhere
// later on do not reach the map.
PaletteLookup::PaletteLookup(Palette& palette) : palette_(palette) {
  // Later entries overwrite earlier ones: IndexOf finds the last equal entry.
  for (int i = 0; i < palette.Count(); ++i) indexes_[ColorKey(palette.GetColor(i))] = i;
}

int PaletteLookup::IndexOf(const Rgba16& color) {
  const uint64_t key = ColorKey(color);
  const auto found = indexes_.find(key);
  if (found != indexes_.end()) return found->second;
  const int index = palette_.IndexOf(color);
  indexes_[key] = index;
  return index;
}

namespace {

constexpr uint8_t High(uint16_t value) { return static_cast<uint8_t>(value >> 8); }

void Gray8(const Rgba16& c, uint8_t* out) { out[0] = High(ColorToGray(c)); }
void Gray16(const Rgba16& c, uint8_t* out) { WriteBigEndian16(out, ColorToGray(c)); }

void Rgb8(const Rgba16& c, uint8_t* out) {
  out[0] = High(c.red);
  out[1] = High(c.green);
  out[2] = High(c.blue);
}

void Rgb16(const Rgba16& c, uint8_t* out) {
  WriteBigEndian16(out, c.red);
  WriteBigEndian16(out + 2, c.green);
  WriteBigEndian16(out + 4, c.blue);
}

void GrayAlpha8(const Rgba16& c, uint8_t* out) {
  out[0] = High(ColorToGray(c));
  out[1] = High(c.alpha);
}

void GrayAlpha16(const Rgba16& c, uint8_t* out) {
  WriteBigEndian16(out, ColorToGray(c));
  WriteBigEndian16(out + 2, c.alpha);
}

void Rgba8(const Rgba16& c, uint8_t* out) {
  Rgb8(c, out);
  out[3] = High(c.alpha);
}

void Rgba16Samples(const Rgba16& c, uint8_t* out) {
  Rgb16(c, out);
  WriteBigEndian16(out + 6, c.alpha);
}

}  // namespace

// pixelBytes is the number of bytes the writer fills: three samples of 2 bytes make 6 for Rgb16.
// Types without a case, palette included, get RGB.
SampleFormat SampleFormatOf(uint8_t colorType, bool wordSamples) {
  switch (colorType) {
    case kColorTypeGray:
      return wordSamples ? SampleFormat{Gray16, 2} : SampleFormat{Gray8, 1};
    case kColorTypeGrayAlpha:
      return wordSamples ? SampleFormat{GrayAlpha16, 4} : SampleFormat{GrayAlpha8, 2};
    case kColorTypeRgba:
      return wordSamples ? SampleFormat{Rgba16Samples, 8} : SampleFormat{Rgba8, 4};
    default:
      return wordSamples ? SampleFormat{Rgb16, 6} : SampleFormat{Rgb8, 3};
  }
}

}  // namespace talvik::png
