/*
 * Writes a 16-bit colour as the bytes of one PNG pixel, with one function for each non-palette
 * colour type and sample width. SampleFormatOf pairs the function with its byte count, and the two
 * must agree because the caller advances its row pointer by that count.
 */
#include "codecs/png/png_sample_writers.h"

#include "imaging/big_endian.h"
#include "codecs/png/png_constants.h"

namespace talvik::png {

namespace {

// Cuts off the low byte without rounding: 0x12FF gives 0x12. A byte widened by repetition comes
// back exactly: 0xABAB gives 0xAB.
constexpr uint8_t High(uint16_t value) { return static_cast<uint8_t>(value >> 8); }

void Gray8(const Rgba16& c, uint8_t* out) { out[0] = High(ColorToGray(c)); }
void Gray16(const Rgba16& c, uint8_t* out) { WriteBigEndian16(out, ColorToGray(c)); }

void Rgb8(const Rgba16& c, uint8_t* out) {
  out[0] = High(c.red);
  out[1] = High(c.green);
  out[2] = High(c.blue);
}

void Rgb16(const Rgba16& c, uint8_t* out) {
  WriteBigEndian16(out, c.red);
  WriteBigEndian16(out + 2, c.green);
  WriteBigEndian16(out + 4, c.blue);
}

void GrayAlpha8(const Rgba16& c, uint8_t* out) {
  out[0] = High(ColorToGray(c));
  out[1] = High(c.alpha);
}

void GrayAlpha16(const Rgba16& c, uint8_t* out) {
  WriteBigEndian16(out, ColorToGray(c));
  WriteBigEndian16(out + 2, c.alpha);
}

void Rgba8(const Rgba16& c, uint8_t* out) {
  Rgb8(c, out);
  out[3] = High(c.alpha);
}

void Rgba16Samples(const Rgba16& c, uint8_t* out) {
  Rgb16(c, out);
  // Alpha follows the six bytes that Rgb16 has just written.
  WriteBigEndian16(out + 6, c.alpha);
}

}  // namespace

SampleFormat SampleFormatOf(uint8_t colorType, bool wordSamples) {
  switch (colorType) {
    case kColorTypeGray:
      return wordSamples ? SampleFormat{Gray16, 2} : SampleFormat{Gray8, 1};
    case kColorTypeGrayAlpha:
      return wordSamples ? SampleFormat{GrayAlpha16, 4} : SampleFormat{GrayAlpha8, 2};
    case kColorTypeRgba:
      return wordSamples ? SampleFormat{Rgba16Samples, 8} : SampleFormat{Rgba8, 4};
    // RGB arrives here, and so does any type not listed above; no error is raised.
    default:
      return wordSamples ? SampleFormat{Rgb16, 6} : SampleFormat{Rgb8, 3};
  }
}

}  // namespace talvik::png
