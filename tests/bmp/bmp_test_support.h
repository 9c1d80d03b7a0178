// Helpers that read the tests' hand-built BMP files the way the platform
// does or exactly as decoded, and that write images as BMP files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codecs/bmp/bmp_reader.h"
#include "imaging/raster_image.h"
#include "tests/support/bmp_file_builder.h"
#include "tests/support/raster_bytes.h"
#include "tests/support/stream_of.h"

namespace talvik::testing {

// Reads the way the platform does: layout from the file, the given mask mode.
void ReadBmp(const std::vector<uint8_t>& bytes, RasterImage& image, ReaderMaskMode mode = ReaderMaskMode::mmAuto);
// The same with a reader the caller has set up; the file chooses the layout.
void ReadBmp(const std::vector<uint8_t>& bytes, RasterImage& image, BmpReader& reader);

// A raster store's pixel and mask bytes after a read, and whether its mask is in use.
struct StoredRaster {
  Bytes data;
  Bytes mask;
  bool hasMask = false;
};
StoredRaster StoredBytes(const RasterImage& image);

// A layout of 16 bits per channel, which stores a decoded colour unchanged.
RawImageDescription Rgba64Description();

// The decoded colours, row by row from the top, without any narrowing.
struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<Rgba16> colors;
  Rgba16 At(int x, int y) const { return colors[static_cast<size_t>(y) * width + x]; }
};
DecodedImage DecodeExactly(const std::vector<uint8_t>& bytes);

// The file the writer makes of the image at the depth, RLE-compressed when asked.
std::vector<uint8_t> WriteBmp(AbstractImage& image, uint8_t depth, bool rle = false);

// The message of the ImageException that reading raises; empty when none.
std::string ReadError(const std::vector<uint8_t>& bytes);

// The 8-bit value of a colour channel as stored in a file.
constexpr uint16_t Wide(uint8_t v) { return static_cast<uint16_t>(v * 257); }
constexpr Rgba16 Rgb8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 0xFF) { return {Wide(r), Wide(g), Wide(b), Wide(a)}; }

std::string ColorText(const Rgba16& c);

}  // namespace talvik::testing
