/*
 * Reads rows of an image as the 8-bit samples libjpeg compresses. The constructor settles the road
 * for all rows: direct_ set means bytes are picked from the scan line, null means the row goes
 * through colors_ as 16-bit colours.
 */
#include "codecs/jpeg/jpeg_row_fetch.h"

#include "imaging/raster_accessors.h"

namespace talvik {

namespace {

constexpr JSAMPLE HighByte(uint16_t channel) { return static_cast<JSAMPLE>(channel >> 8); }

}  // namespace

JpegRowFetch::JpegRowFetch(AbstractImage& image, bool grayscale) : image_(image), grayscale_(grayscale) {
  // Grey never takes the direct road, because ColorToGray needs whole colours.
  if (!grayscale) direct_ = image.DirectLayout();
  if (direct_ == nullptr) colors_.resize(static_cast<size_t>(image.Width()));
}

void JpegRowFetch::FillRow(int y, JSAMPLE* samples) {
  if (direct_ != nullptr)
    FillDirect(y, samples);
  else
    FillFromColors(y, samples);
}

void JpegRowFetch::FillDirect(int y, JSAMPLE* samples) {
  const DirectPixelLayout layout = *direct_;
  const uint8_t* pixel = image_.ScanLine(y);
  const int width = image_.Width();
  // The layout gives each channel's offset within a pixel, so any byte order comes out as red,
  // green, blue.
  for (int x = 0; x < width; ++x, pixel += layout.bytesPerPixel, samples += 3) {
    samples[0] = pixel[layout.red];
    samples[1] = pixel[layout.green];
    samples[2] = pixel[layout.blue];
  }
}

void JpegRowFetch::FillFromColors(int y, JSAMPLE* samples) {
  image_.GetRow(y, colors_.data());
  if (grayscale_) {
    for (const Rgba16& color : colors_) *samples++ = HighByte(ColorToGray(color));
    return;
  }
  for (const Rgba16& color : colors_) {
    *samples++ = HighByte(color.red);
    *samples++ = HighByte(color.green);
    *samples++ = HighByte(color.blue);
  }
}

}  // namespace talvik
