// How much transparency an image needs in the written file: none, one
// transparent colour (a tRNS key) or a full alpha channel.
#pragma once

#include "imaging/abstract_image.h"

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

}  // namespace talvik::png
