// The first EXIF block of a JPEG file, kept while the library reads its
// markers. APP1 markers go through a processor of our own that keeps the
// payload of the first one holding EXIF data and skips every other without
// holding it, so a file of many large APP1 markers costs no more memory than
// one marker.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "codecs/jpeg/jpeg_library.h"

namespace talvik {

// A marker's length field counts itself and at most 65,533 bytes of data.
constexpr size_t kMaxJpegMarkerPayload = 0xFFFF - 2;

struct JpegExifCapture {
  std::array<uint8_t, kMaxJpegMarkerPayload> buffer{};
  size_t size = 0;
  bool found = false;

  // The EXIF payload; empty until one was found.
  std::span<const uint8_t> Payload() const { return {buffer.data(), found ? size : 0}; }
};

// Makes the library hand APP1 markers to the processor, which fills capture.
// capture must outlive the decompression; it is the object's client_data.
void CaptureJpegExif(jpeg_decompress_struct& info, JpegExifCapture& capture);

}  // namespace talvik
