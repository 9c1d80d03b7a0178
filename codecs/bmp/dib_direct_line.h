// Plain 24-bit lines straight into the bytes of a raster store with a byte
// layout. A stored B, G, R byte widened by repetition and narrowed back to
// its high byte is the byte itself, so this writes exactly what storing the
// decoded colours would.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "codecs/bmp/dib_header.h"
#include "imaging/raster_accessors.h"
#include "imaging/rgba16.h"

namespace talvik {

// The file's lines are uncompressed 24-bit B, G, R pixels.
bool IsPlainBgrFile(const DibHeaderInfo& info);

// The colour the line decoder gives the 24-bit pixel at line.
Rgba16 BgrColorAt(const uint8_t* line);

inline constexpr size_t kBgrPixelBytes = 3;
using BgrBytes = std::array<uint8_t, kBgrPixelBytes>;

// The stored B, G, R bytes of a pixel whose decoded colour equals key; none
// when no 24-bit pixel decodes to it.
std::optional<BgrBytes> BgrBytesOf(const Rgba16& key);

// Calls mark(x) for every pixel x of the line whose stored bytes are key.
template <typename Mark>
void ForEachKeyPixel(const uint8_t* line, uint32_t width, const BgrBytes& key, Mark&& mark) {
  for (uint32_t x = 0; x < width; ++x, line += kBgrPixelBytes)
    if (line[0] == key[0] && line[1] == key[1] && line[2] == key[2]) mark(x);
}

// Copies width pixels of the line into out, laid out as layout says.
void StoreBgrLine(uint8_t* out, const DirectPixelLayout& layout, const uint8_t* line, uint32_t width);

}  // namespace talvik
