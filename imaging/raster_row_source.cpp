/*
 * Reads a raster back as packed rows of colour samples. The layout is worked out once, in the
 * constructor, from the raster's description. Each read then fetches one row as 16-bit colours
 * into a reused buffer and writes the samples at the layout's width, moving one row on.
 */
#include "imaging/raster_row_source.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "imaging/bits_per_byte.h"

namespace talvik {

namespace {

constexpr uint8_t kNarrowChannelBits = 8;
constexpr uint32_t kColorChannels = 3;

RowLayout LayoutOf(RasterImage& raster) {
  const RawImageDescription& d = raster.DataDescription();
  RowLayout layout;
  layout.width = static_cast<uint32_t>(raster.Width());
  layout.height = static_cast<uint32_t>(raster.Height());
  layout.channels = kColorChannels + (d.AlphaBits > 0 ? 1 : 0);
  // One wide channel widens them all: 5, 6 and 5 bits give one byte per sample, but 10 bits in red
  // alone give two.
  const uint8_t widest = std::max({d.RedBits, d.GreenBits, d.BlueBits, d.AlphaBits});
  layout.sampleBytes = widest > kNarrowChannelBits ? 2 : 1;
  return layout;
}

template <typename Sample>
void PutChannel(uint8_t*& out, uint16_t channel) {
  // Narrowing keeps the high byte, so 0xABCD gives 0xAB.
  const Sample sample = static_cast<Sample>(sizeof(Sample) == 1 ? channel >> kBitsPerByte : channel);
  std::memcpy(out, &sample, sizeof sample);
  out += sizeof sample;
}

template <typename Sample>
void PutColors(const std::vector<Rgba16>& colors, bool alpha, uint8_t* out) {
  for (const Rgba16& c : colors) {
    PutChannel<Sample>(out, c.red);
    PutChannel<Sample>(out, c.green);
    PutChannel<Sample>(out, c.blue);
    if (alpha) PutChannel<Sample>(out, c.alpha);
  }
}

}  // namespace

// layout_ must stay declared before colors_, which takes its size from it.
RasterRowSource::RasterRowSource(RasterImage& raster)
    : raster_(raster), layout_(LayoutOf(raster)), colors_(layout_.width) {}

void RasterRowSource::ReadRow(uint8_t* row) {
  if (nextRow_ >= layout_.height) throw std::logic_error("raster row read past the last row");
  raster_.GetRow(static_cast<int>(nextRow_++), colors_.data());
  if (layout_.sampleBytes == 1)
    PutColors<uint8_t>(colors_, layout_.HasAlpha(), row);
  else
    PutColors<uint16_t>(colors_, layout_.HasAlpha(), row);
}

}  // namespace talvik
