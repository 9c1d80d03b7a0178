// TIFF files written through libtiff's own writer, of any layout the reader
// must take: bit depths, colour models, alpha, strips or tiles, planes,
// compressions, tags. Shared by the TIFF tests and the fuzz seeds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include <tiffio.h>

#include "tests/support/fixture_bytes.h"

namespace talvik::testing {

struct TiffShape {
  uint32_t width = 13;
  uint32_t height = 9;
  uint16_t bits = 8;
  uint16_t photometric = PHOTOMETRIC_RGB;
  // Colour samples: 1 grey and palette, 3 RGB and YCbCr, 4 CMYK.
  uint16_t colourSamples = 3;
  // An alpha sample after the colours: none, EXTRASAMPLE_ASSOCALPHA or
  // EXTRASAMPLE_UNASSALPHA.
  uint16_t alpha = EXTRASAMPLE_UNSPECIFIED;
  uint16_t compression = COMPRESSION_NONE;
  uint16_t orientation = ORIENTATION_TOPLEFT;
  uint32_t rowsPerStrip = 4;
  uint32_t tileSide = 0;  // 0: strips; else square tiles (a multiple of 16)
  bool separatePlanes = false;
  std::vector<uint8_t> icc;
  std::vector<uint8_t> xmp;
  // Further images after the first, each of a different size.
  int extraPages = 0;

  bool HasAlpha() const { return alpha != EXTRASAMPLE_UNSPECIFIED; }
  uint16_t Samples() const { return static_cast<uint16_t>(colourSamples + (HasAlpha() ? 1 : 0)); }
};

// The stored value of sample s of pixel (x, y), on the shape's scale: a
// pattern that reaches both ends. Associated colours are already multiplied
// by alpha.
uint32_t TiffFixtureSample(const TiffShape& shape, uint32_t x, uint32_t y, uint32_t s);

// Entry i of the red (0), green (1) or blue (2) colour map of a palette
// fixture, as 16-bit.
uint16_t TiffFixturePaletteEntry(uint32_t channel, uint32_t index);

void WriteTiff(const std::filesystem::path& path, const TiffShape& shape);
Bytes TiffBytes(const TiffShape& shape);

}  // namespace talvik::testing
