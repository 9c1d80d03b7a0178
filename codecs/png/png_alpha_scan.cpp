/*
 * Decides how much transparency the output must carry by walking the image's colours at most
 * twice. The first walk stops at a partly transparent colour and otherwise remembers the most
 * transparent one as the key. The second runs only when there is such a key, and tests whether
 * that colour alone separates transparent from visible pixels at the output's precision.
 */
#include "codecs/png/png_alpha_scan.h"

#include <vector>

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
  const int shift = wordSamples ? 0 : kHighByteShift;
  if (grayOutput) return (ColorToGray(a) >> shift) == (ColorToGray(b) >> shift);
  // For 8-bit output a red of 0x1234 and one of 0x12FF both become 0x12, so they count as equal.
  return (a.red >> shift) == (b.red >> shift) && (a.green >> shift) == (b.green >> shift) &&
         (a.blue >> shift) == (b.blue >> shift);
}

AlphaScanResult ClassifyAlpha(AbstractImage& image, bool grayOutput, bool wordSamples) {
  const uint16_t limit = wordSamples ? kTransparentLimit16 : kTransparentLimit8;
  AlphaScanResult result;
  // Starting from opaque lets the first transparent colour replace it; the strict comparison below
  // then keeps the earlier of two equal alphas.
  result.transparentKey.alpha = AlphaOpaque;
  bool transparentSeen = false;
  bool partialSeen = false;
  ForEachScannedColor(image, [&](const Rgba16& color) {
    if (color.alpha <= limit) {
      transparentSeen = true;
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
    // Both directions must hold: a transparent pixel of another colour and a visible pixel of the
    // key's colour each break the key.
    keyValid = transparent == SameOutputColor(color, key, grayOutput, wordSamples);
    return keyValid;
  });
  result.alphaClass = keyValid ? AlphaClass::TransparentColor : AlphaClass::FullAlpha;
  return result;
}

}  // namespace talvik::png
