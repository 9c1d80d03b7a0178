/*
 * Turns decoded rows into the caller's sample format with rounded integer arithmetic in 32 bits.
 * CopyHeifRow comes first and brings deeper samples to the full 16-bit range; UnpremultiplyRow
 * then works in place on that range.
 */
#include "codecs/heif/heif_rows.h"

#include <algorithm>
#include <cstring>

namespace talvik {

namespace {

constexpr uint32_t kMax8 = 0xFF;
constexpr uint32_t kMax16 = 0xFFFF;
constexpr uint32_t kColourChannels = 3;

// A sample of `max` at most (a hostile stream may set bits above it: they
// saturate) scaled to the full 16 bits, rounded.
uint16_t Widened(uint32_t sample, uint32_t max) {
  // For 10 bits, 512 becomes (512 * 65535 + 511) / 1023 = 32800 and 1023 becomes 65535. Even
  // 16-bit input fits: 65535 * 65535 + 32767 is below 2^32.
  return static_cast<uint16_t>((std::min(sample, max) * kMax16 + max / 2) / max);
}

template <typename Sample>
void Unpremultiply(Sample* pixels, uint32_t width, uint32_t max) {
  for (uint32_t x = 0; x < width; ++x, pixels += kRgbaChannels) {
    const uint32_t alpha = pixels[kColourChannels];
    // With 8 bits, a colour of 64 under alpha 128 gives (64 * 255 + 64) / 128 = 128. A colour
    // above its alpha would pass the maximum and is held there; alpha 0 gives black instead of a
    // division by zero.
    for (uint32_t c = 0; c < kColourChannels; ++c)
      pixels[c] = alpha == 0 ? 0 : static_cast<Sample>(std::min(max, (pixels[c] * max + alpha / 2) / alpha));
  }
}

}  // namespace

void CopyHeifRow(const uint8_t* decoded, int bits, const RowLayout& layout, uint8_t* row) {
  if (layout.sampleBytes == 1) {
    std::memcpy(row, decoded, layout.RowBytes());
    return;
  }
  const uint32_t max = (uint32_t{1} << bits) - 1;
  auto* out = reinterpret_cast<uint16_t*>(row);
  const size_t samples = size_t{layout.width} * layout.channels;
  for (size_t i = 0; i < samples; ++i) out[i] = Widened(decoded[2 * i] | uint32_t{decoded[2 * i + 1]} << 8, max);
}

void UnpremultiplyRow(const RowLayout& layout, uint8_t* row) {
  if (layout.channels != kRgbaChannels) return;
  if (layout.sampleBytes == 1)
    Unpremultiply(row, layout.width, kMax8);
  else
    Unpremultiply(reinterpret_cast<uint16_t*>(row), layout.width, kMax16);
}

}  // namespace talvik
