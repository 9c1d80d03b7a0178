#include "road/rows_to_bitmap.h"

#include <cstring>
#include <vector>

#include "imaging/interleaved_rows.h"
#include "imaging/rgba16.h"

namespace talvik {

namespace {

constexpr uint16_t kByteWidening = 257;  // v * 257 repeats an 8-bit sample's byte
constexpr uint32_t kColorChannels = 3;    // red, green and blue before any alpha

uint16_t SampleAt(const uint8_t* samples, size_t index, uint32_t sampleBytes) {
  if (sampleBytes == 1) return static_cast<uint16_t>(samples[index] * kByteWidening);
  uint16_t sample;
  std::memcpy(&sample, samples + index * sizeof sample, sizeof sample);
  return sample;
}

void RowColors(const RowLayout& layout, const uint8_t* row, Rgba16* colors) {
  const uint32_t channels = layout.channels;
  const bool grey = channels <= 2;
  for (uint32_t x = 0; x < layout.width; ++x) {
    const size_t first = size_t{x} * channels;
    Rgba16& c = colors[x];
    c.red = SampleAt(row, first, layout.sampleBytes);
    c.green = grey ? c.red : SampleAt(row, first + 1, layout.sampleBytes);
    c.blue = grey ? c.red : SampleAt(row, first + 2, layout.sampleBytes);
    c.alpha = layout.HasAlpha() ? SampleAt(row, first + channels - 1, layout.sampleBytes) : AlphaOpaque;
  }
}

}  // namespace

PixelFormat PixelFormatForRows(const RowLayout& layout) {
  if (layout.HasAlpha()) return pf32bit;
  return layout.channels == 1 ? pf8bit : pf24bit;
}

void RowsIntoBitmap(const RowLayout& layout, const uint8_t* pixels, Bitmap& bitmap) {
  bitmap.SetSize(static_cast<int>(layout.width), static_cast<int>(layout.height));
  bitmap.SetPixelFormat(PixelFormatForRows(layout));
  RasterImage& raster = bitmap.Raster();
  const size_t rowBytes = layout.RowBytes();
  // 8-bit colour rows go byte for byte into a store with a byte layout.
  const bool interleaved = layout.sampleBytes == 1 && layout.channels >= kColorChannels;
  std::vector<Rgba16> colors;
  for (uint32_t y = 0; y < layout.height; ++y) {
    const uint8_t* row = pixels + y * rowBytes;
    if (interleaved && StoreInterleavedRow(raster, static_cast<int>(y), row, layout.HasAlpha())) continue;
    colors.resize(layout.width);
    RowColors(layout, row, colors.data());
    raster.SetRow(static_cast<int>(y), colors.data());
  }
}

}  // namespace talvik
