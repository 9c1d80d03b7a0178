// The transparency mask of a read, written as a step after each piece of a
// line is decoded: every pixel that equals the key is marked.
#pragma once

#include <cstdint>
#include <optional>

#include "codecs/bmp/dib_direct_line.h"
#include "imaging/raster_image.h"
#include "imaging/rgba16.h"

namespace talvik {

// How the mask is made: not at all, from the colour of the first pixel
// stored (bottom-left of a bottom-up file), or from MaskColor.
enum class ReaderMaskMode { mmNone, mmAuto, mmColor };

class DibColorKeyMask {
public:
  // mmAuto keys the pixels of a palette file by their palette index: its
  // key comes from the first pixel, index and colour. Every other file, and
  // every file under mmColor (which sets no index), is keyed by colour.
  // mmNone marks nothing.
  DibColorKeyMask(RasterImage& store, ReaderMaskMode mode, bool paletteFile);

  void SetKey(const Rgba16& color, int32_t index);
  // count decoded pixels of row y from x on; indexes are read only when the
  // mask is keyed by index.
  void MarkPiece(int y, uint32_t x, uint32_t count, const Rgba16* colors, const uint8_t* indexes);
  // count stored B, G, R pixels of row y from x on.
  void MarkBgrPiece(int y, uint32_t x, uint32_t count, const uint8_t* bytes);
  // A store whose layout changes forgets that its mask was used: marking a
  // pixel marked before tells it again, and changes no bit.
  void MarkAgain();

private:
  void Mark(uint32_t x, int y);

  RasterImage& store_;
  bool marks_;
  bool byIndex_;
  Rgba16 keyColor_ = ColorTransparent;
  int32_t keyIndex_ = 0;
  // The stored bytes of a 24-bit pixel that decodes to the key; none when
  // no such pixel exists.
  std::optional<BgrBytes> keyBytes_;
  bool anyMarked_ = false;
  int markedX_ = 0;
  int markedY_ = 0;
};

}  // namespace talvik
