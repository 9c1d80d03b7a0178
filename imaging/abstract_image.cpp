/*
 * Checks positions in the public accessors and then passes the work to virtual hooks that do no
 * checking of their own. By default a row is split into single pixels, and a colour is turned into
 * an index through the palette, so a palette image needs only the two index hooks. An image
 * without a palette has to override the colour hooks, or its colour access raises an error.
 */
#include "imaging/abstract_image.h"

#include <stdexcept>

#include "imaging/error_texts.h"

namespace talvik {

AbstractImage::~AbstractImage() = default;

void AbstractImage::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
}

// Goes through the virtual SetSize so that a subclass resizes its storage; an unchanged width
// costs nothing.
void AbstractImage::SetWidth(int width) {
  if (width != width_) SetSize(width, height_);
}

void AbstractImage::SetHeight(int height) {
  if (height != height_) SetSize(width_, height);
}

void AbstractImage::CheckPosition(int x, int y) const {
  if (x < 0 || x >= width_) RaiseIndexError(StrImageX, x);
  if (y < 0 || y >= height_) RaiseIndexError(StrImageY, y);
}

Rgba16 AbstractImage::GetColor(int x, int y) {
  CheckPosition(x, y);
  return FetchColor(x, y);
}

void AbstractImage::SetColor(int x, int y, const Rgba16& color) {
  CheckPosition(x, y);
  StoreColor(x, y, color);
}

int AbstractImage::GetIndex(int x, int y) {
  CheckPosition(x, y);
  return FetchIndex(x, y);
}

void AbstractImage::SetIndex(int x, int y, int index) {
  if (!palette_) RaiseImageError(StrNoPaletteAvailable);
  // An index of -1 is let through to the storage hook, so a subclass must be ready for it.
  if (index < -1 || index >= palette_->Count()) RaiseIndexError(StrPalette, index);
  CheckPosition(x, y);
  StoreIndex(x, y, index);
}

void AbstractImage::GetRow(int y, Rgba16* colors) {
  // With no columns, CheckPosition(0, y) would fail on x, so an empty row returns first and y goes
  // unchecked.
  if (width_ <= 0) return;
  CheckPosition(0, y);
  FetchRowPart(y, 0, width_, colors);
}

void AbstractImage::SetRow(int y, const Rgba16* colors) {
  if (width_ <= 0) return;
  CheckPosition(0, y);
  StoreRow(y, colors);
}

void AbstractImage::GetRowPart(int y, int x, int count, Rgba16* colors) {
  if (count <= 0) return;
  CheckPosition(x, y);
  // Checks the last column touched, not the one after it: in a width of 10, x = 8 with count 2
  // ends at 9 and passes, while count 3 ends at 10 and raises.
  CheckPosition(x + (count - 1), y);
  FetchRowPart(y, x, count, colors);
}

void AbstractImage::SetRowPart(int y, int x, int count, const Rgba16* colors) {
  if (count <= 0) return;
  CheckPosition(x, y);
  CheckPosition(x + (count - 1), y);
  StoreRowPart(y, x, count, colors);
}

void AbstractImage::StoreRow(int y, const Rgba16* colors) { StoreRowPart(y, 0, width_, colors); }

void AbstractImage::StoreRowPart(int y, int x, int count, const Rgba16* colors) {
  for (int i = 0; i < count; ++i) StoreColor(x + i, y, colors[i]);
}

void AbstractImage::FetchRowPart(int y, int x, int count, Rgba16* colors) {
  for (int i = 0; i < count; ++i) colors[i] = FetchColor(x + i, y);
}

void AbstractImage::SetPaletteMode(bool on) {
  // Switching on a palette that is already there must not replace it, since a new one starts with
  // no colours.
  if (on == PaletteMode()) return;
  if (on)
    palette_ = std::make_unique<Palette>(0);
  else
    palette_.reset();
}

void AbstractImage::StoreColor(int x, int y, const Rgba16& color) {
  if (!palette_) RaiseImageError(StrNoPaletteAvailable);
  StoreIndex(x, y, palette_->IndexOf(color));
}

Rgba16 AbstractImage::FetchColor(int x, int y) {
  if (!palette_) RaiseImageError(StrNoPaletteAvailable);
  return palette_->GetColor(FetchIndex(x, y));
}

uint8_t* AbstractImage::ScanLine(int) { throw std::logic_error("scan line of an image without a byte layout"); }

void AbstractImage::Assign(AbstractImage& source) {
  if (&source == this) return;
  Extra = source.Extra;
  // Dropping the pixels first means the mode and the palette change while the image is empty, with
  // no old indexes left pointing into a new palette.
  SetSize(0, 0);
  SetPaletteMode(source.PaletteMode());
  if (palette_) {
    palette_->SetCount(0);
    palette_->Merge(*source.GetPalette());
  }
  SetSize(source.Width(), source.Height());
  for (int x = 0; x < width_; ++x)
    for (int y = 0; y < height_; ++y) {
      // Indexes are copied as they are, with no colour lookup; SetIndex checks them against the
      // merged palette, which must therefore be filled before this loop.
      if (palette_)
        SetIndex(x, y, source.GetIndex(x, y));
      else
        SetColor(x, y, source.GetColor(x, y));
    }
}

void AbstractImage::ReportProgress(const void* sender, ProgressPhase phase, uint8_t percent, bool redrawNow,
                                   const Rect& rect, const std::string& message, bool& continueFlag) {
  // Without a handler continueFlag keeps the value the caller gave it.
  if (OnProgress) OnProgress(sender, phase, percent, redrawNow, rect, message, continueFlag);
}

}  // namespace talvik
