// How the whole-image writer turns an image's pixels into the file's: how
// much transparency the file needs (none, one transparent colour as a tRNS
// key, or a full alpha channel), the palette of indexed output and the
// lookup of pixel colours in it, and the bytes of one pixel of a
// non-palette row.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "imaging/abstract_image.h"
#include "imaging/palette.h"
#include "imaging/rgba16.h"

namespace talvik::png {

enum class AlphaClass { Opaque = 1, TransparentColor = 2, FullAlpha = 3 };

// Whether two colours come out the same in the file, alpha aside: compared as
// gray levels or as red, green and blue, in full for 16-bit samples and by
// their high bytes for 8-bit ones.
bool SameOutputColor(const Rgba16& a, const Rgba16& b, bool grayOutput, bool wordSamples);

struct AlphaScanResult {
  AlphaClass alphaClass = AlphaClass::Opaque;
  Rgba16 transparentKey;  // the first colour met with the lowest alpha
};

// Scans the palette entries (last to first) of an image in palette mode, or
// else its pixels from the bottom-right, leftwards and upwards. Alpha up to
// 255 (up to 0 for 16-bit output) counts as fully transparent. One transparent
// colour is enough when every fully transparent pixel has the key's output
// colour and no other pixel has it.
AlphaScanResult ClassifyAlpha(AbstractImage& image, bool grayOutput, bool wordSamples);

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

// Writes one pixel's samples, big-endian when 16 bits wide.
using SampleWriter = void (*)(const Rgba16& color, uint8_t* out);

struct SampleFormat {
  SampleWriter write = nullptr;
  uint8_t pixelBytes = 0;
};

// Gray output uses ColorToGray; 8-bit samples are the high bytes. Alpha is
// written as the image holds it.
SampleFormat SampleFormatOf(uint8_t colorType, bool wordSamples);

}  // namespace talvik::png
