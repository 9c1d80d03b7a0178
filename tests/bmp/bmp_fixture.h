// Hand-built BMP files for the tests, and helpers that read them the way the
// platform does or exactly as decoded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "codecs/bmp/bmp_reader.h"
#include "imaging/raster_image.h"

namespace talvik::test {

// A BMP file described field by field. Bytes() lays out the file header, the
// info header (masks from its byte 40 on), the palette and the pixel data.
struct BmpFixture {
  uint32_t headerSize = 40;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t bitCount = 24;
  uint32_t compression = 0;
  uint32_t colorsUsed = 0;
  std::vector<uint32_t> masks;    // red, green, blue (, alpha)
  std::vector<uint32_t> palette;  // 0x00RRGGBB each
  std::vector<uint8_t> pixels;    // the stored pixel data
  std::optional<uint32_t> dataOffset;  // default: where the pixel data starts

  std::vector<uint8_t> Bytes() const;
};

// Stored lines, each padded with zeros to a multiple of four bytes.
std::vector<uint8_t> Lines(const std::vector<std::vector<uint8_t>>& lines);

// Little-endian bytes of a 16- and a 32-bit value.
std::vector<uint8_t> LE16(uint16_t value);
std::vector<uint8_t> LE32(uint32_t value);
std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts);

// Reads the way the platform does: layout from the file, the given mask mode.
void ReadBmp(const std::vector<uint8_t>& bytes, RasterImage& image, ReaderMaskMode mode = mmAuto);
// The same with a reader the caller has set up; the file chooses the layout.
void ReadBmp(const std::vector<uint8_t>& bytes, RasterImage& image, BmpReader& reader);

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

// The message of the ImageException that reading raises; empty when none.
std::string ReadError(const std::vector<uint8_t>& bytes);

// The 8-bit value of a colour channel as stored in a file.
constexpr uint16_t Wide(uint8_t v) { return static_cast<uint16_t>(v * 257); }
constexpr Rgba16 Rgb8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 0xFF) { return {Wide(r), Wide(g), Wide(b), Wide(a)}; }

std::string ColorText(const Rgba16& c);

}  // namespace talvik::test
