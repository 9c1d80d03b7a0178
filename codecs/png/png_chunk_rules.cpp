#include "codecs/png/png_chunk_rules.h"

#include <algorithm>
#include <string>

#include "imaging/big_endian.h"
#include "codecs/png/png_exception.h"

namespace talvik {

namespace {

constexpr uint16_t kWiden8 = 257;
// No raw value of a pixel has all 64 bits set, so this key matches nothing.
constexpr uint64_t kUnmatchableSample = ~uint64_t{0};
// The widest sample a PNG file can have, in bits.
constexpr unsigned kWidestSampleBits = 16;

bool IsCriticalCode(const PngChunkCode& code) { return code[0] >= 'A' && code[0] <= 'Z'; }

std::string CodeText(const PngChunkCode& code) {
  const auto end = std::find(code.begin(), code.end(), uint8_t{0});
  return std::string(code.begin(), end);
}

uint16_t Widen(uint8_t sample) { return static_cast<uint16_t>(sample * kWiden8); }

}  // namespace

void RaiseSecondHeader() { throw PNGImageException("Second IHDR chunk found"); }

void CheckUnknownChunk(const PngChunkCode& code) {
  if (IsCriticalCode(code)) throw PNGImageException("Critical chunk " + CodeText(code) + " not recognized");
}

void RaisePaletteMissing() { throw PNGImageException("PNG palette image without PLTE chunk"); }

void CheckPaletteLength(uint32_t length) {
  if (length % kPaletteEntryBytes != 0) throw PNGImageException("Impossible length for PLTE-chunk");
}

void ReadPaletteEntries(Palette& palette, const uint8_t* data, uint32_t length) {
  palette.SetCount(0);
  for (size_t i = 0; i + kPaletteEntryBytes <= length; i += kPaletteEntryBytes) {
    const uint8_t* entry = data + i;
    palette.Add(MakeColor(Widen(entry[0]), Widen(entry[1]), Widen(entry[2])));
  }
}

void CheckPaletteAlphaCount(bool paletteSeen, uint64_t paletteEntries, uint64_t alphaCount) {
  if (!paletteSeen) throw PNGImageException("tRNS chunk before PLTE chunk");
  if (paletteEntries < alphaCount) throw PNGImageException("To much alpha values for palette");
}

void SetPaletteAlphas(Palette& palette, const uint8_t* alphas, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    Rgba16 color = palette.GetColor(static_cast<int>(i));
    color.alpha = Widen(alphas[i]);
    palette.SetColor(static_cast<int>(i), color);
  }
}

bool ReadTransparentKey(const PngHeader& header, const uint8_t* data, uint32_t length, uint64_t& key) {
  switch (header.ColorType) {
    case kColorTypeGray:
      if (length < kGrayKeyBytes) return false;
      key = ReadBigEndian16(data);
      return true;
    case kColorTypeRgb: {
      if (length < kRgbKeyBytes) return false;
      const uint64_t red = ReadBigEndian16(data);
      const uint64_t green = ReadBigEndian16(data + 2);
      const uint64_t blue = ReadBigEndian16(data + 4);
      const unsigned depth = header.BitDepth;
      // A header not yet refused may carry any depth; its key matches nothing.
      if (depth > kWidestSampleBits) {
        key = kUnmatchableSample;
        return true;
      }
      const uint64_t limit = uint64_t{1} << depth;
      // Packed like a raw pixel value; a sample the depth cannot hold would
      // spill into its neighbour and match the wrong colour.
      key = red < limit && green < limit && blue < limit ? red | (green << depth) | (blue << (2 * depth))
                                                         : kUnmatchableSample;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace talvik
