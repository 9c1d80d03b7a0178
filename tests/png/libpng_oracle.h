// Decodes PNG bytes with libpng, expanded to 16-bit RGBA in the colour rules
// of the image model (an 8-bit sample v becomes v x 257, sub-byte gray levels
// repeat their bits, a tRNS colour becomes alpha 0).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/rgba16.h"
#include "tests/support/png_file_builder.h"

namespace talvik::testing {

struct LibpngImage {
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t bitDepth = 0;
  uint8_t colorType = 0;
  bool hasTrns = false;
  std::vector<Rgba16> pixels;  // row by row
  std::string error;           // libpng's message when decoding failed

  const Rgba16& At(uint32_t x, uint32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Whether libpng is part of this build (it is not in the Windows cross build).
constexpr bool kLibpngOracle = TALVIK_LIBPNG_ORACLE;

// False with error set when libpng rejects the file.
bool DecodeWithLibpng(const Bytes& file, LibpngImage& image);

// libpng decodes the file into the image, or the test fails; in a build
// without libpng the rest of the test is skipped with a message.
#define ASSERT_DECODED_BY_LIBPNG(file, image)                                                   \
  do {                                                                                          \
    if (!kLibpngOracle) GTEST_SKIP() << "libpng, the reference decoder, is not in this build"; \
    ASSERT_TRUE(DecodeWithLibpng(file, image)) << (image).error;                               \
  } while (false)

}  // namespace talvik::testing
