// What a PNG file's PLTE and tRNS chunks say about its colours, gathered
// with the same rules by the whole-file reader and the row decoder: the
// palette entries (at most the 256 a pixel can reach), their alpha values,
// or the key colour of a gray or RGB file.
#pragma once

#include <cstdint>
#include <span>

#include "codecs/png/png_constants.h"
#include "codecs/png/png_pixel_colors.h"
#include "imaging/palette.h"

namespace talvik::png {

class ColorChunks {
public:
  // Forgets every chunk read before and reads for a file of this header.
  void Begin(const PngHeader& header);

  // A PLTE chunk of length bytes whose first bytes are data (at most
  // PngChunkReader::kHeldBytes): replaces the palette's entries. Ignored in
  // a file of another colour type than 3.
  void ReadPalette(Palette& palette, uint32_t length, std::span<const uint8_t> data);
  // A tRNS chunk of length bytes whose first bytes are data: alpha values
  // for the palette's first entries, or the key colour.
  void ReadTransparency(Palette& palette, uint32_t length, std::span<const uint8_t> data);

  // Raises "PNG palette image without PLTE chunk" for a palette file without one.
  void CheckPaletteSeen() const;
  bool PaletteHasAlpha() const { return paletteHasAlpha_; }
  bool UseTransparentColor() const { return useTransparentColor_; }
  // A tRNS chunk gave the palette alpha values or named a key colour.
  bool HasTransparency() const { return paletteHasAlpha_ || useTransparentColor_; }

  // Makes colors answer the file's raw values: the palette's entries as
  // they stand now, or the format's colours with the key made transparent.
  void Use(PixelColors& colors, const Palette& palette) const;

private:
  PngHeader header_;
  bool paletteSeen_ = false;
  uint32_t paletteEntries_ = 0;  // as PLTE declares them
  bool paletteHasAlpha_ = false;
  bool useTransparentColor_ = false;
  uint64_t transparentSample_ = 0;
};

}  // namespace talvik::png
