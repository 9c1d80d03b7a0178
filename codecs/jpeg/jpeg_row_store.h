// Stores the rows the library decodes into the destination image.
#pragma once

#include <vector>

#include "codecs/jpeg/jpeg_library.h"
#include "imaging/abstract_image.h"
#include "imaging/raster_accessors.h"
#include "imaging/rgba16.h"

namespace talvik {

// What one pixel of a decoded row holds, by the file's colour space.
enum class JpegSampleKind {
  Gray,  // one grey level (the quantizer's index of 256 grey levels)
  Rgb,   // red, green, blue (YCbCr and RGB files)
  Cmyk,  // cyan, magenta, yellow, black (CMYK and YCCK files)
};

// Raises "JPEG error" for a colour space the reader does not convert (JCS_UNKNOWN).
JpegSampleKind SampleKindOf(J_COLOR_SPACE fileColorSpace);
int SamplesPerPixel(JpegSampleKind kind);

// Every pixel becomes opaque red, green and blue samples widened by x 256.
// Into a raster store of a byte layout the samples go straight into its
// bytes, which is what storing those colours pixel by pixel would write;
// otherwise each row goes through the image's checked row write.
class JpegRowStore {
public:
  // image must already have its decoded size. With directOutput the library
  // decodes in the image's own byte layout (DirectOutputSpace) and its rows
  // land in the image's scan lines.
  JpegRowStore(AbstractImage& image, JpegSampleKind kind, bool directOutput = false);

  // Where the library is to decode row y: the image's scan line with direct
  // output, otherwise buffer.
  JSAMPLE* RowDestination(int y, JSAMPLE* buffer);
  // Converts one decoded row of Width() pixels into row y (nothing to do
  // when it was decoded in place).
  void StoreRow(int y, const JSAMPLE* samples);

private:
  void StoreDirect(int y, const JSAMPLE* samples);
  void StoreColors(int y, const JSAMPLE* samples);

  AbstractImage& image_;
  JpegSampleKind kind_;
  const DirectPixelLayout* direct_ = nullptr;
  bool directOutput_ = false;
  std::vector<Rgba16> colors_;
};

}  // namespace talvik
