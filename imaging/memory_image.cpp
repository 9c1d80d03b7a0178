#include "imaging/memory_image.h"

#include "imaging/exception.h"
#include "imaging/size_limits.h"

namespace talvik {

MemoryImage::MemoryImage(int width, int height) { MemoryImage::SetSize(width, height); }

void MemoryImage::SetSize(int width, int height) {
  if (width < 0 || height < 0) throw ImageException("Invalid Size");
  CheckRasterSize(width, height, sizeof(Rgba16));
  colors_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), ColorTransparent);
  AbstractImage::SetSize(width, height);
}

void MemoryImage::StoreColor(int x, int y, const Rgba16& color) {
  if (PaletteMode()) {
    AbstractImage::StoreColor(x, y, color);
    return;
  }
  colors_[Offset(x, y)] = color;
}

Rgba16 MemoryImage::FetchColor(int x, int y) {
  if (PaletteMode()) return AbstractImage::FetchColor(x, y);
  return colors_[Offset(x, y)];
}

// In palette mode the image keeps the palette colour itself, so an index is
// stored as its colour and found again through the palette.
void MemoryImage::StoreIndex(int x, int y, int index) { colors_[Offset(x, y)] = GetPalette()->GetColor(index); }

int MemoryImage::FetchIndex(int x, int y) {
  if (!PaletteMode()) return 0;
  return GetPalette()->IndexOf(colors_[Offset(x, y)]);
}

}  // namespace talvik
