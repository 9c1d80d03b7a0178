// Byte values and sizes of the JPEG codec.
#pragma once

#include <cstddef>
#include <cstdint>

namespace talvik {

// Every JPEG file starts with the start-of-image marker 0xFF 0xD8.
constexpr uint8_t kJpegMarkerPrefix = 0xFF;
constexpr uint8_t kJpegStartOfImageCode = 0xD8;
constexpr size_t kJpegStartOfImageSize = 2;

// A marker's length field counts itself and at most 65,533 bytes of data.
constexpr size_t kMaxJpegMarkerPayload = 0xFFFF - 2;

// The data source reads and the destination writes in blocks of this size.
constexpr size_t kJpegStreamBlockSize = 4096;

// First buffer size when a non-memory stream is copied into memory.
constexpr int kJpegStreamCopyStartSize = 1024;

// Message of every fatal libjpeg error; the library's own text is not shown.
inline constexpr char kJpegErrorText[] = "JPEG error";

}  // namespace talvik
