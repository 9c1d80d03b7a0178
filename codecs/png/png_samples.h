// Raw pixel values of an unfiltered row, and the colour of each: the
// format's conversion to Rgba16, or a palette entry, with a tRNS key colour
// made transparent.
//
// A raw value holds the samples of one pixel in file order, the first sample
// in the lowest bits: 16 bits per sample at depth 16, 8 bits per sample at
// depth 8, and the bare value (a gray level or palette index) below 8 bits.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/big_endian.h"
#include "codecs/png/png_layout.h"
#include "imaging/abstract_image.h"
#include "imaging/palette.h"
#include "imaging/rgba16.h"

namespace talvik::png {

// Hands out the raw values of one row's pixels from left to right. The caller
// asks for no more pixels than the row holds; the unused low bits of a row's
// last byte are never looked at.
class SampleReader {
public:
  SampleReader(const uint8_t* row, const SampleLayout& layout) : row_(row), layout_(layout) {}

  uint64_t Next() {
    if (layout_.pixelsPerByte > 1) return NextPacked();
    uint64_t value = 0;
    if (layout_.bitDepth == 16) {
      for (unsigned k = 0; k < layout_.pixelBytes / 2u; ++k)
        value |= uint64_t{ReadBigEndian16(row_ + 2 * k)} << (16 * k);
    } else {
      for (unsigned k = 0; k < layout_.pixelBytes; ++k) value |= uint64_t{row_[k]} << (8 * k);
    }
    row_ += layout_.pixelBytes;
    return value;
  }

private:
  // The leftmost pixel of a byte lies in its most significant bits.
  uint64_t NextPacked() {
    const unsigned shift = (layout_.pixelsPerByte - 1u - subIndex_) * layout_.bitDepth;
    const unsigned mask = (1u << layout_.bitDepth) - 1u;
    const uint64_t value = (*row_ >> shift) & mask;
    if (++subIndex_ == layout_.pixelsPerByte) {
      subIndex_ = 0;
      ++row_;
    }
    return value;
  }

  const uint8_t* row_;
  SampleLayout layout_;
  unsigned subIndex_ = 0;
};

using SampleConverter = Rgba16 (*)(uint64_t raw);

// The converter of a standard non-palette format; null for palette images,
// whose raw values are palette indexes.
SampleConverter ConverterOf(uint8_t colorType, uint8_t bitDepth);

class PixelColors {
public:
  // Raw values are indexes into the palette's entries as they stand now.
  void UsePalette(const Palette& palette);
  // Raw values are samples of the format; with useKey, the value key gets
  // alpha AlphaTransparent and keeps its colour.
  void UseSamples(uint8_t colorType, uint8_t bitDepth, bool useKey, uint64_t key);

  // False for an index past the palette.
  bool Color(uint64_t raw, Rgba16& color) const {
    if (usePalette_) {
      if (raw >= palette_.size()) return false;
      color = palette_[static_cast<size_t>(raw)];
      return true;
    }
    color = converter_(raw);
    if (useKey_ && raw == key_) color.alpha = AlphaTransparent;
    return true;
  }

private:
  bool usePalette_ = false;
  std::vector<Rgba16> palette_;
  SampleConverter converter_ = nullptr;
  bool useKey_ = false;
  uint64_t key_ = 0;
};

// Rows of 8-bit RGB and RGBA files go straight into (and out of) the bytes
// of a raster store with a byte layout. Each sample byte widened by
// repetition and narrowed back to its high byte is the byte itself, so this
// writes exactly what storing the row's colours would.
//
// Stores the unfiltered row of pixels samples as image row y and answers
// true, or answers false (storing nothing) when the image or the format does
// not allow it.
bool StoreRowDirect(AbstractImage& image, uint8_t colorType, uint8_t bitDepth, int y, const uint8_t* row,
                    uint32_t pixels);

// The writer's way back: fills row with the samples of image row y as the
// file's 8-bit RGB or RGBA pixels (alpha 0xFF where the layout has none) and
// answers true, or answers false when the image or the format does not allow it.
bool FillRowDirect(AbstractImage& image, uint8_t colorType, uint8_t bitDepth, int y, uint8_t* row);

}  // namespace talvik::png
