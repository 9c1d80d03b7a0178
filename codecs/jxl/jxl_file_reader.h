// What a JPEG XL file holds, read through libjxl from our stream in pieces
// of 64 KiB (what the library has not taken yet is kept, what it has is
// dropped): the basic information, the colour profile of the decoded
// samples, and the EXIF and XMP boxes wherever they stand in the container
// (Brotli-compressed ones unpacked); then, when asked, in a second pass
// over the file, the first frame's pixels, composed on the canvas.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codecs/jxl/jxl_library.h"
#include "imaging/image_source.h"
#include "imaging/stream.h"

namespace talvik {

struct JxlHeader {
  JxlBasicInfo basic{};
  ColourDescription colour;
  std::vector<MetadataBlock> metadata;
  std::vector<std::string> warnings;
};

// Raises "Wrong image format" for bytes that are no JPEG XL file and "JPEG
// XL error: ..." for one the library refuses or that ends before its
// header does.
// The stream is read from its position; afterwards it stands anywhere.
JxlHeader ReadJxlHeader(Stream& file);

// Decodes the first frame into `pixels`, which holds exactly what the
// format asks for (rows of format.num_channels samples of its type, no
// padding). Raises "JPEG XL error: ..." for data the library cannot decode,
// or that ends before the frame does.
// The stream is read from `start`.
void DecodeJxlPixels(Stream& file, int64_t start, const JxlPixelFormat& format, std::vector<uint8_t>& pixels);

}  // namespace talvik
