// Rows of a row source side by side with the pixels of a whole-image decode,
// for the tests of the streaming decoders.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "imaging/abstract_image.h"
#include "imaging/row_source.h"

namespace talvik::testing {

// Every row of the source, top to bottom, without gaps.
inline std::vector<uint8_t> ReadAllRows(RowSource& source) {
  const RowLayout& layout = source.Layout();
  std::vector<uint8_t> rows(layout.RowBytes() * layout.height);
  for (uint32_t y = 0; y < layout.height; ++y) source.ReadRow(rows.data() + y * layout.RowBytes());
  return rows;
}

// Rows of 3 or 4 channels as RGBA samples (opaque where they had no alpha).
inline std::vector<uint8_t> AsRgba(const std::vector<uint8_t>& rows, uint32_t channels) {
  if (channels == kRgbaChannels) return rows;
  std::vector<uint8_t> rgba;
  for (size_t i = 0; i < rows.size(); i += channels) {
    rgba.insert(rgba.end(), rows.begin() + i, rows.begin() + i + kRgbChannels);
    rgba.push_back(255);
  }
  return rgba;
}

// The image's pixels in the channels of layout (grey is red), each channel
// narrowed to its high byte, or kept whole in native order at 2 bytes.
inline std::vector<uint8_t> SamplesOf(AbstractImage& image, const RowLayout& layout) {
  std::vector<uint8_t> samples;
  const auto put = [&](uint16_t channel) {
    if (layout.sampleBytes == 1) {
      samples.push_back(static_cast<uint8_t>(channel >> 8));
      return;
    }
    uint8_t bytes[sizeof channel];
    std::memcpy(bytes, &channel, sizeof channel);
    samples.insert(samples.end(), bytes, bytes + sizeof channel);
  };
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const Rgba16 c = image.GetColor(x, y);
      put(c.red);
      if (layout.channels >= 3) {
        put(c.green);
        put(c.blue);
      }
      if (layout.HasAlpha()) put(c.alpha);
    }
  return samples;
}

}  // namespace talvik::testing
