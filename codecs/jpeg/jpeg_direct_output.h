// Decoding straight into the raster store: when the library can lay out the
// decoded pixels in the store's own byte order, rows are written into its
// scan lines with no copy and no conversion. The library's colour conversion
// to those orders is the one it uses for plain RGB, and its alpha byte is
// 0xFF, the byte an opaque colour stores.
#pragma once

#include "codecs/jpeg/jpeg_library.h"
#include "codecs/jpeg/jpeg_row_store.h"
#include "imaging/abstract_image.h"

namespace talvik {

// The output colour space that decodes a file of the kind straight into the
// image's layout, or JCS_UNKNOWN when rows must go through the row store.
J_COLOR_SPACE DirectOutputSpace(AbstractImage& image, JpegSampleKind kind);

}  // namespace talvik
