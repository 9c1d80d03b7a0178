/*
 * Turns unfiltered PNG rows into gray or colour samples of 8 or 16 bits. The constructor settles
 * the row layout and picks one of three conversions, so Convert only has to follow that choice for
 * each row. Converting changes nothing in the object, so no row depends on the one before it.
 */
#include "codecs/png/png_output_rows.h"

#include <cstring>

#include "imaging/big_endian.h"
#include "codecs/png/png_samples.h"
#include "imaging/bits_per_byte.h"
#include "imaging/error_texts.h"

namespace talvik::png {

namespace {

constexpr uint8_t kWideDepth = 16;

// Appends a channel: its high byte, or the whole of it in host byte order
// (the caller's row need not be aligned for 16-bit stores).
template <size_t kSampleBytes>
void PutChannel(uint8_t*& out, uint16_t channel) {
  // The low byte is cut off, not rounded: 0x12FF becomes 0x12.
  if constexpr (kSampleBytes == 1) {
    *out++ = static_cast<uint8_t>(channel >> kBitsPerByte);
  } else {
    std::memcpy(out, &channel, sizeof channel);
    out += sizeof channel;
  }
}

}  // namespace

RowLayout OutputLayoutOf(const PngHeader& header, bool hasTransparency) {
  // A palette file has the palette bit set, so it counts as colour and gets three channels, or
  // four with transparency.
  const bool gray = (header.ColorType & (kColorTypePaletteBit | kColorTypeColorBit)) == 0;
  const bool alpha = (header.ColorType & kColorTypeAlphaBit) != 0 || hasTransparency;
  RowLayout layout;
  layout.width = header.Width;
  layout.height = header.Height;
  layout.channels = (gray ? 1u : 3u) + (alpha ? 1u : 0u);
  // Depths below 8 also take a whole byte per sample. Gray with alpha at 16 bits makes 2 channels
  // of 2 bytes, 4 bytes a pixel.
  layout.sampleBytes = header.BitDepth == kWideDepth ? 2u : 1u;
  return layout;
}

OutputRows::OutputRows(const PngHeader& header, bool hasTransparency, const PixelColors& colors)
    : layout_(OutputLayoutOf(header, hasTransparency)),
      samples_(SampleLayoutOf(header.ColorType, header.BitDepth)),
      colors_(colors) {
  // The shortcuts need samples that already match the layout: palette indexes need a lookup, a key
  // colour adds a channel, and shallow depths need unpacking. Those cases keep the default
  // ByColor.
  if (header.ColorType != kColorTypePalette && !hasTransparency && header.BitDepth >= kBitsPerByte)
    mode_ = header.BitDepth == kWideDepth ? Mode::SwapBytes : Mode::Copy;
}

void OutputRows::Convert(const uint8_t* unfiltered, uint8_t* out) const {
  switch (mode_) {
    case Mode::Copy:
      std::memcpy(out, unfiltered, layout_.RowBytes());
      break;
    case Mode::SwapBytes:
      // Counts samples, not pixels: 10 pixels of 16-bit RGB are 60 bytes, so 30 turns.
      for (size_t i = 0, count = layout_.RowBytes() / 2; i < count; ++i)
        PutChannel<2>(out, ReadBigEndian16(unfiltered + 2 * i));
      break;
    case Mode::ByColor:
      if (layout_.sampleBytes == 1)
        ConvertColors<1>(unfiltered, out);
      else
        ConvertColors<2>(unfiltered, out);
      break;
  }
}

// The colours of the whole-file reader, as 8-bit (high byte) or 16-bit
// samples: the two decodes agree by construction.
template <size_t kSampleBytes>
void OutputRows::ConvertColors(const uint8_t* unfiltered, uint8_t* out) const {
  SampleReader reader(unfiltered, samples_);
  const bool color = layout_.channels >= 3;
  const bool alpha = layout_.HasAlpha();
  for (uint32_t x = 0; x < layout_.width; ++x) {
    const uint64_t raw = reader.Next();
    Rgba16 c;
    // By the time a bad index raises, the pixels before x are already in the output row.
    if (!colors_.Color(raw, c)) RaiseIndexError(StrPalette, static_cast<int>(raw));
    PutChannel<kSampleBytes>(out, c.red);
    if (color) {
      PutChannel<kSampleBytes>(out, c.green);
      PutChannel<kSampleBytes>(out, c.blue);
    }
    if (alpha) PutChannel<kSampleBytes>(out, c.alpha);
  }
}

}  // namespace talvik::png
