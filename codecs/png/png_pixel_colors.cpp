/*
 * Switches colour lookup between a palette and sample conversion, copying the palette's entries so
 * that later changes to that palette do not reach it.
 */
#include "codecs/png/png_pixel_colors.h"

namespace talvik::png {

void PixelColors::UsePalette(const Palette& palette) {
  usePalette_ = true;
  palette_.clear();
  for (int i = 0; i < palette.Count(); ++i) palette_.push_back(palette.GetColor(i));
}

void PixelColors::UseSamples(uint8_t colorType, uint8_t bitDepth, bool useKey, uint64_t key) {
  usePalette_ = false;
  palette_.clear();
  converter_ = ConverterOf(colorType, bitDepth);
  useKey_ = useKey;
  key_ = key;
}

}  // namespace talvik::png
