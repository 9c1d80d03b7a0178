/*
 * Collects what the PLTE and tRNS chunks say about colours and hands it to PixelColors. Begin
 * comes first, since the header's colour type decides how each chunk is read. In a palette file
 * PLTE must precede tRNS, and Use comes after both.
 */
#include "codecs/png/png_color_chunks.h"

#include <algorithm>

#include "codecs/png/png_chunk_rules.h"

namespace talvik::png {

void ColorChunks::Begin(const PngHeader& header) {
  *this = ColorChunks{};
  header_ = header;
}

void ColorChunks::ReadPalette(Palette& palette, uint32_t length, std::span<const uint8_t> data) {
  if (header_.ColorType != kColorTypePalette) return;
  CheckPaletteLength(length);
  ReadPaletteEntries(palette, data.data(), static_cast<uint32_t>(data.size()));
  // Counts the declared entries, not the kept ones: for 900 bytes of PLTE with 768 passed in, this
  // is 300 while the palette holds 256. A tRNS chunk of 300 values then passes its check, and 256
  // of them are applied.
  paletteEntries_ = length / kPaletteEntryBytes;
  paletteSeen_ = true;
}

void ColorChunks::ReadTransparency(Palette& palette, uint32_t length, std::span<const uint8_t> data) {
  switch (header_.ColorType) {
    case kColorTypeGray:
    case kColorTypeRgb:
      // A chunk too short for a key leaves the flag as it was.
      if (ReadTransparentKey(header_, data.data(), static_cast<uint32_t>(data.size()), transparentSample_))
        useTransparentColor_ = true;
      break;
    case kColorTypePalette: {
      CheckPaletteAlphaCount(paletteSeen_, paletteEntries_, length);
      // Values past the entries kept have no entry to go to.
      const size_t count = std::min(data.size(), static_cast<size_t>(palette.Count()));
      SetPaletteAlphas(palette, data.data(), static_cast<uint32_t>(count));
      paletteHasAlpha_ = true;
      break;
    }
    default:
      break;  // images with an alpha channel have no use for tRNS
  }
}

void ColorChunks::CheckPaletteSeen() const {
  if (header_.ColorType == kColorTypePalette && !paletteSeen_) RaisePaletteMissing();
}

void ColorChunks::Use(PixelColors& colors, const Palette& palette) const {
  if (header_.ColorType == kColorTypePalette)
    colors.UsePalette(palette);
  else
    colors.UseSamples(header_.ColorType, header_.BitDepth, useTransparentColor_, transparentSample_);
}

}  // namespace talvik::png
