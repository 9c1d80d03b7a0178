// Stores the rows the library decodes into the whole-image reader's
// destination image. When the library can lay out the decoded pixels in a
// raster store's own byte order, rows are decoded straight into its scan
// lines with no copy and no conversion: the library's colour conversion to
// those orders is the one it uses for plain RGB, and its alpha byte is
// 0xFF, the byte an opaque colour stores.
#pragma once

#include <vector>

#include "codecs/jpeg/jpeg_decoder.h"
#include "codecs/jpeg/jpeg_library.h"
#include "imaging/abstract_image.h"
#include "imaging/raster_accessors.h"
#include "imaging/rgba16.h"

namespace talvik {

// The output colour space that decodes a file of the kind straight into the
// image's layout, or JCS_UNKNOWN when rows must go through the row store.
J_COLOR_SPACE DirectOutputSpace(AbstractImage& image, JpegSampleKind kind);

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
