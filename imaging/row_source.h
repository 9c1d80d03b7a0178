// Rows of samples flowing from a decoder to a consumer, top to bottom, for
// work that never holds a whole image at once (the thumbnail road).
#pragma once

#include <cstddef>
#include <cstdint>

namespace talvik {

// How the samples of a row are laid out: `channels` interleaved samples per
// pixel (1 gray, 2 gray and alpha, 3 red, green, blue, 4 red, green, blue,
// alpha), each one byte, or a native-endian uint16_t when `sampleBytes` is 2.
// Alpha is straight (colours are not multiplied by it); 0 is transparent.
constexpr uint32_t kGreyChannels = 1;
constexpr uint32_t kGreyAlphaChannels = 2;
constexpr uint32_t kRgbChannels = 3;
constexpr uint32_t kRgbaChannels = 4;

struct RowLayout {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t channels = 3;
  uint32_t sampleBytes = 1;

  bool HasAlpha() const { return channels == kGreyAlphaChannels || channels == kRgbaChannels; }
  size_t RowBytes() const { return size_t{width} * channels * sampleBytes; }
};

// A decoder that gives its image one row at a time.
class RowSource {
public:
  virtual ~RowSource() = default;
  virtual const RowLayout& Layout() const = 0;
  // Fills `row` (Layout().RowBytes() bytes) with the next row. Raises the
  // codec's exception on damaged data. Called at most Layout().height times.
  virtual void ReadRow(uint8_t* row) = 0;
};

// Takes rows of a layout agreed beforehand, top to bottom.
class RowSink {
public:
  virtual ~RowSink() = default;
  virtual void WriteRow(const uint8_t* row) = 0;
};

}  // namespace talvik
