/*
 * Builds one interleaved row from separate planes and, as a second step, divides its colours by
 * alpha in place. One-byte samples are copied unchanged, while two-byte samples are scaled from
 * their plane's depth to 16 bits. The division takes full scale to be 255 or 65535, so it has to
 * come after the copy.
 */
#include "codecs/heif/heif_rows.h"

#include <algorithm>

namespace talvik {

namespace {

constexpr uint32_t kMax8 = 0xFF;
constexpr uint32_t kMax16 = 0xFFFF;
constexpr uint32_t kColourChannels = 3;

// A sample of `max` at most (a hostile stream may set bits above it: they
// saturate) scaled to the full 16 bits, rounded.
uint16_t Widened(uint32_t sample, uint32_t max) {
  // Adding half of max rounds to nearest: 512 of 1023 gives (33553920 + 511) / 1023 = 32800. Even
  // 65535 x 65535 + 32767 still fits 32 bits.
  return static_cast<uint16_t>((std::min(sample, max) * kMax16 + max / 2) / max);
}

template <typename Sample>
void Unpremultiply(Sample* pixels, uint32_t width, uint32_t max) {
  for (uint32_t x = 0; x < width; ++x, pixels += kRgbaChannels) {
    const uint32_t alpha = pixels[kColourChannels];
    // Alpha 0 gives black instead of a division by zero, and a colour above its alpha stops at
    // max. At 8 bits, colour 64 with alpha 128 gives (16320 + 64) / 128 = 128.
    for (uint32_t c = 0; c < kColourChannels; ++c)
      pixels[c] = alpha == 0 ? 0 : static_cast<Sample>(std::min(max, (pixels[c] * max + alpha / 2) / alpha));
  }
}

// One pixel's channels at a time, a loop the compiler turns into shuffles.
template <uint32_t kChannels>
void Interleave(const HeifPlaneRows& planes, uint32_t width, uint8_t* row) {
  const uint8_t* in[kChannels];
  for (uint32_t c = 0; c < kChannels; ++c) in[c] = planes.rows[c];
  for (uint32_t x = 0; x < width; ++x, row += kChannels)
    for (uint32_t c = 0; c < kChannels; ++c) row[c] = in[c][x];
}

}  // namespace

void CopyHeifRow(const HeifPlaneRows& planes, const RowLayout& layout, uint8_t* row) {
  const uint32_t channels = layout.channels;
  if (layout.sampleBytes == 1) {
    if (channels == kRgbaChannels)
      Interleave<kRgbaChannels>(planes, layout.width, row);
    else
      Interleave<kColourChannels>(planes, layout.width, row);
    return;
  }
  auto* out = reinterpret_cast<uint16_t*>(row);
  for (uint32_t c = 0; c < channels; ++c) {
    // Taken per plane, so an alpha plane of another depth than the colours still reaches 65535.
    const uint32_t max = (uint32_t{1} << planes.bits[c]) - 1;
    const auto* in = reinterpret_cast<const uint16_t*>(planes.rows[c]);
    for (uint32_t x = 0; x < layout.width; ++x) out[size_t{x} * channels + c] = Widened(in[x], max);
  }
}

void UnpremultiplyRow(const RowLayout& layout, uint8_t* row) {
  if (layout.channels != kRgbaChannels) return;
  if (layout.sampleBytes == 1)
    Unpremultiply(row, layout.width, kMax8);
  else
    Unpremultiply(reinterpret_cast<uint16_t*>(row), layout.width, kMax16);
}

}  // namespace talvik
