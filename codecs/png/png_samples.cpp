/*
 * Turns raw pixel values into Rgba16 colours. ConverterOf picks one small function for a colour
 * type and bit depth, and PixelColors keeps either that function or a copy of the palette for its
 * Color lookup. The row functions at the end bypass colours for 8-bit RGB and RGBA and move bytes
 * straight into or out of the image.
 */
#include "codecs/png/png_samples.h"

#include "codecs/png/png_constants.h"
#include "imaging/interleaved_rows.h"

namespace talvik::png {

namespace {

// Multipliers that widen a sample to 16 bits by repeating its bits.
constexpr uint32_t kWiden2 = 0x5555;
constexpr uint32_t kWiden4 = 0x1111;
constexpr uint32_t kWiden8 = 257;

// k counts from the lowest bits, where SampleReader puts the first sample, so k = 0 is red or
// gray.
constexpr uint16_t Byte(uint64_t raw, unsigned k) { return static_cast<uint16_t>((raw >> (8 * k)) & 0xFFu); }
constexpr uint16_t Word(uint64_t raw, unsigned k) { return static_cast<uint16_t>((raw >> (16 * k)) & 0xFFFFu); }
// Repeating the byte spreads it over the full 16-bit range: 0x80 becomes 0x8080 and 0xFF becomes
// 0xFFFF.
constexpr uint16_t Wide(uint16_t byte) { return static_cast<uint16_t>(byte * kWiden8); }
constexpr Rgba16 Gray(uint16_t level, uint16_t alpha = AlphaOpaque) { return Rgba16{level, level, level, alpha}; }

Rgba16 Gray1(uint64_t raw) { return raw == 0 ? ColorBlack : ColorWhite; }
// raw is at most 3, so the product fits 16 bits: 2 gives 0xAAAA and 3 gives 0xFFFF.
Rgba16 Gray2(uint64_t raw) { return Gray(static_cast<uint16_t>(raw * kWiden2)); }
Rgba16 Gray4(uint64_t raw) { return Gray(static_cast<uint16_t>(raw * kWiden4)); }
Rgba16 Gray8(uint64_t raw) { return Gray(Wide(Byte(raw, 0))); }
Rgba16 Gray16(uint64_t raw) { return Gray(Word(raw, 0)); }
Rgba16 Rgb8(uint64_t raw) { return Rgba16{Wide(Byte(raw, 0)), Wide(Byte(raw, 1)), Wide(Byte(raw, 2)), AlphaOpaque}; }
Rgba16 Rgb16(uint64_t raw) { return Rgba16{Word(raw, 0), Word(raw, 1), Word(raw, 2), AlphaOpaque}; }
Rgba16 GrayAlpha8(uint64_t raw) { return Gray(Wide(Byte(raw, 0)), Wide(Byte(raw, 1))); }
Rgba16 GrayAlpha16(uint64_t raw) { return Gray(Word(raw, 0), Word(raw, 1)); }
Rgba16 Rgba8(uint64_t raw) {
  return Rgba16{Wide(Byte(raw, 0)), Wide(Byte(raw, 1)), Wide(Byte(raw, 2)), Wide(Byte(raw, 3))};
}
Rgba16 Rgba16Samples(uint64_t raw) { return Rgba16{Word(raw, 0), Word(raw, 1), Word(raw, 2), Word(raw, 3)}; }

}  // namespace

// Depths are not checked: an unlisted gray depth gets the 16-bit converter, and for the other
// types anything but 16 counts as 8.
SampleConverter ConverterOf(uint8_t colorType, uint8_t bitDepth) {
  const bool wide = bitDepth == 16;
  switch (colorType) {
    case kColorTypeGray:
      switch (bitDepth) {
        case 1:
          return Gray1;
        case 2:
          return Gray2;
        case 4:
          return Gray4;
        case 8:
          return Gray8;
        default:
          return Gray16;
      }
    case kColorTypeRgb:
      return wide ? Rgb16 : Rgb8;
    case kColorTypeGrayAlpha:
      return wide ? GrayAlpha16 : GrayAlpha8;
    case kColorTypeRgba:
      return wide ? Rgba16Samples : Rgba8;
    default:
      return nullptr;
  }
}

// The entries are copied, so later changes to the palette do not show. The converter and key may
// stay as they were, because Color ignores them while usePalette_ is set.
void PixelColors::UsePalette(const Palette& palette) {
  usePalette_ = true;
  palette_.clear();
  for (int i = 0; i < palette.Count(); ++i) palette_.push_back(palette.GetColor(i));
}

// The key is compared with the whole raw value, so it must be packed the same way: an 8-bit RGB
// key of 10, 20, 30 is 10 + 20 * 256 + 30 * 65536 = 1971210.
void PixelColors::UseSamples(uint8_t colorType, uint8_t bitDepth, bool useKey, uint64_t key) {
  usePalette_ = false;
  palette_.clear();
  converter_ = ConverterOf(colorType, bitDepth);
  useKey_ = useKey;
  key_ = key;
}


namespace {

// Only the rows of 8-bit RGB and RGBA files are the image's own bytes.
bool HasByteRows(uint8_t colorType, uint8_t bitDepth) {
  return bitDepth == 8 && (colorType == kColorTypeRgb || colorType == kColorTypeRgba);
}

}  // namespace

bool FillRowDirect(AbstractImage& image, uint8_t colorType, uint8_t bitDepth, int y, uint8_t* row) {
  return HasByteRows(colorType, bitDepth) && FetchInterleavedRow(image, y, row, colorType == kColorTypeRgba);
}

bool StoreRowDirect(AbstractImage& image, uint8_t colorType, uint8_t bitDepth, int y, const uint8_t* row,
                    uint32_t pixels) {
  // Only a row as wide as the image goes in directly. A shorter piece, such as a narrow Adam7 pass
  // row, is refused and left to the caller to store as colours.
  if (!HasByteRows(colorType, bitDepth) || pixels != static_cast<uint32_t>(image.Width())) return false;
  return StoreInterleavedRow(image, y, row, colorType == kColorTypeRgba);
}

}  // namespace talvik::png
