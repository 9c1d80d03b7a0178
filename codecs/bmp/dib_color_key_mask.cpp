/*
 * Marks the pixels that equal a key in the store's mask, piece by piece. SetKey has to come before
 * the pieces, since they are compared with whatever key is held at that moment. Mark remembers the
 * first pixel it marks, so that MarkAgain can repeat it.
 */
#include "codecs/bmp/dib_color_key_mask.h"

namespace talvik {

DibColorKeyMask::DibColorKeyMask(RasterImage& store, ReaderMaskMode mode, bool paletteFile)
    : store_(store), marks_(mode != ReaderMaskMode::mmNone), byIndex_(mode == ReaderMaskMode::mmAuto && paletteFile) {}

void DibColorKeyMask::SetKey(const Rgba16& color, int32_t index) {
  keyColor_ = color;
  keyIndex_ = index;
  // Converted once per key, so MarkBgrPiece compares three bytes without decoding; a key with no
  // stored form leaves this empty and marks nothing there.
  keyBytes_ = BgrBytesOf(color);
}

// The store's SetSize gave it a fresh, zeroed mask: clearing a bit would
// change nothing, so only the marked pixels are written.
void DibColorKeyMask::MarkPiece(int y, uint32_t x, uint32_t count, const Rgba16* colors, const uint8_t* indexes) {
  if (!marks_) return;
  for (uint32_t i = 0; i < count; ++i) {
    const bool keyed = byIndex_ ? indexes[i] == keyIndex_ : ColorsEqual(colors[i], keyColor_);
    if (keyed) Mark(x + i, y);
  }
}

void DibColorKeyMask::MarkBgrPiece(int y, uint32_t x, uint32_t count, const uint8_t* bytes) {
  if (!marks_ || !keyBytes_) return;
  ForEachKeyPixel(bytes, count, *keyBytes_, [&](uint32_t i) { Mark(x + i, y); });
}

void DibColorKeyMask::MarkAgain() {
  if (anyMarked_) store_.SetMasked(markedX_, markedY_, true);
}

void DibColorKeyMask::Mark(uint32_t x, int y) {
  store_.SetMasked(static_cast<int>(x), y, true);
  if (!anyMarked_) {
    anyMarked_ = true;
    markedX_ = static_cast<int>(x);
    markedY_ = y;
  }
}

}  // namespace talvik
