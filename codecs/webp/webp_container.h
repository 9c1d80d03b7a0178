// What a WebP file's RIFF container tells before any pixel is decoded: the
// picture's size, whether it has alpha, whether it is an animation, and its
// ICC profile, EXIF and XMP chunks. The chunks are walked from their
// headers (the image data is skipped, not read), and only the metadata
// chunks' payloads are read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/stream.h"

namespace talvik {

struct WebpContainer {
  // The canvas of an extended file, else the size in the image chunk.
  uint32_t width = 0;
  uint32_t height = 0;
  bool alpha = false;
  bool animated = false;
  // A still picture coded losslessly (VP8L), which the library decodes whole.
  bool lossless = false;
  // An animation's first frame: its size and whether it is coded losslessly.
  uint32_t frameWidth = 0;
  uint32_t frameHeight = 0;
  bool frameLossless = false;
  // The first chunk of each kind; empty when absent. EXIF is from the TIFF
  // header on.
  std::vector<uint8_t> icc;
  std::vector<uint8_t> exif;
  std::vector<uint8_t> xmp;
  std::vector<std::string> warnings;
};

// Walks the container from the stream's position (where it leaves the
// stream unspecified). Raises "Wrong image format" for a stream that is no
// RIFF WebP file and the library's reason for an image chunk it refuses.
WebpContainer ReadWebpContainer(Stream& stream);

}  // namespace talvik
