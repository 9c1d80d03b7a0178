/*
 * Builds and edits packed pixel buffers whose samples are interleaved by channel. Checkerboard
 * walks them in row, column and channel order with one running index and stores through SetSample;
 * that index, as in SampleAt, counts samples and not bytes.
 */
#include "test_images.h"

#include <cstring>
#include <random>

namespace talvik::testing {

std::vector<uint8_t> NoiseImage(const RowLayout& layout, uint32_t seed) {
  std::vector<uint8_t> pixels(layout.RowBytes() * layout.height);
  std::mt19937 generator(seed);
  // Each byte takes the low 8 bits of one draw. The standard fixes the sequence of mt19937, so a
  // seed gives the same pixels on every platform.
  for (uint8_t& byte : pixels) byte = static_cast<uint8_t>(generator());
  return pixels;
}

uint32_t SampleAt(const std::vector<uint8_t>& pixels, uint32_t sampleBytes, size_t i) {
  if (sampleBytes == 1) return pixels[i];
  // Copied bytewise, in the machine's own byte order as SetSample stores it.
  uint16_t sample;
  std::memcpy(&sample, pixels.data() + 2 * i, 2);
  return sample;
}

void SetSample(std::vector<uint8_t>& pixels, uint32_t sampleBytes, size_t i, uint32_t value) {
  if (sampleBytes == 1) {
    pixels[i] = static_cast<uint8_t>(value);
    return;
  }
  const uint16_t sample = static_cast<uint16_t>(value);
  std::memcpy(pixels.data() + 2 * i, &sample, 2);
}

std::vector<uint8_t> Checkerboard(const RowLayout& layout, const std::function<uint32_t(bool, uint32_t)>& sample) {
  std::vector<uint8_t> pixels(layout.RowBytes() * layout.height);
  size_t i = 0;
  for (uint32_t y = 0; y < layout.height; ++y)
    for (uint32_t x = 0; x < layout.width; ++x)
      for (uint32_t c = 0; c < layout.channels; ++c)
        SetSample(pixels, layout.sampleBytes, i++, sample((x + y) % 2 == 1, c));
  return pixels;
}

RowLayout MakeLayout(uint32_t width, uint32_t height, uint32_t channels, uint32_t sampleBytes) {
  RowLayout layout;
  layout.width = width;
  layout.height = height;
  layout.channels = channels;
  layout.sampleBytes = sampleBytes;
  return layout;
}

}  // namespace talvik::testing
