// Fills the rows the JPEG writer hands to the library from the source image.
#pragma once

#include <vector>

#include "codecs/jpeg/jpeg_library.h"
#include "imaging/abstract_image.h"
#include "imaging/raster_accessors.h"
#include "imaging/rgba16.h"

namespace talvik {

// A colour row holds the high bytes of red, green and blue of each pixel; a
// grey row the high byte of its ColorToGray value. Alpha is never used. A
// colour row of a raster store in a byte layout is read straight from its
// bytes, which are those high bytes; anything else goes through the image's
// checked row read.
class JpegRowFetch {
public:
  JpegRowFetch(AbstractImage& image, bool grayscale);

  // Fills samples with row y: Width() x (1 or 3) bytes.
  void FillRow(int y, JSAMPLE* samples);

private:
  void FillDirect(int y, JSAMPLE* samples);
  void FillFromColors(int y, JSAMPLE* samples);

  AbstractImage& image_;
  bool grayscale_;
  const DirectPixelLayout* direct_ = nullptr;
  std::vector<Rgba16> colors_;
};

}  // namespace talvik
