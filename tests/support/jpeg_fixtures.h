// JPEG test material made with libjpeg itself: synthetic images compressed
// with chosen settings, a reference decoder, and byte patches for headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include <jpeglib.h>

#include "imaging/stream.h"
#include "tests/support/fixture_bytes.h"

namespace talvik::testing {

// Interleaved 8-bit samples of a synthetic image: smooth gradients with a
// deterministic texture, so that every sample value range occurs.
struct Samples {
  int width = 0;
  int height = 0;
  int components = 0;
  Bytes data;
};
Samples SyntheticSamples(int width, int height, int components, uint32_t seed = 1);
// Every sample equal to value.
Samples FlatSamples(int width, int height, int components, uint8_t value);

// A marker written after the headers: its code (JPEG_APP0 + n, JPEG_COM) and data.
struct ExtraMarker {
  int code = JPEG_COM;
  Bytes data;
};

struct CompressOptions {
  J_COLOR_SPACE inputSpace = JCS_RGB;
  // The colour space stored in the file; JCS_UNKNOWN leaves the library's default.
  J_COLOR_SPACE fileSpace = JCS_UNKNOWN;
  int quality = 90;
  bool progressive = false;
  unsigned restartInterval = 0;  // in MCUs
  unsigned restartRows = 0;      // in MCU rows; when not 0 it replaces restartInterval
  // The library leaves the JFIF header out of CMYK files; set false to match.
  bool jfifHeader = true;
  const jpeg_scan_info* scans = nullptr;
  int scanCount = 0;
  // Written right after the headers when not empty.
  Bytes comment = {};
  // Written after the comment, in order.
  std::vector<ExtraMarker> markers = {};
  // When not 0: the file is this many rows tall, every row the samples'
  // first (a large file from one row of samples).
  int repeatedRows = 0;
};
Bytes CompressWithLibjpeg(const Samples& samples, const CompressOptions& options = {});

struct DecompressOptions {
  J_DCT_METHOD dct = JDCT_ISLOW;
  unsigned scaleDenominator = 1;
};
// Decodes with the library's defaults (no block smoothing): the file's
// colour space decides the output (grey, RGB or CMYK).
Samples DecompressWithLibjpeg(const Bytes& file, const DecompressOptions& options = {});

// One entry of an EXIF directory; a SHORT value is held in the value
// field's first two bytes.
struct ExifEntry {
  uint16_t tag = 0;
  uint16_t type = 0;
  uint32_t count = 0;
  uint32_t value = 0;
};
constexpr uint16_t kExifOrientationTag = 0x0112;
constexpr uint16_t kExifShort = 3;
constexpr uint16_t kExifLong = 4;
// Offsets inside the payload below: the TIFF header starts after "Exif\0\0",
// the first directory right after the TIFF header.
constexpr size_t kExifTiffStart = 6;
constexpr size_t kExifDirectoryStart = kExifTiffStart + 8;
constexpr size_t kExifFirstEntryStart = kExifDirectoryStart + 2;

// An APP1 payload: "Exif\0\0", a TIFF header in the byte order and one
// directory of the entries, ending with a zero next-directory offset.
Bytes ExifPayload(bool bigEndian, const std::vector<ExifEntry>& entries);
// A payload whose only entry is the orientation.
Bytes ExifOrientationPayload(uint16_t orientation, bool bigEndian = false);

// Offset of the first start-of-frame marker's length field.
size_t FrameHeaderOffset(const Bytes& file);
// Returns file with the frame header's size or sample precision replaced.
Bytes WithFrameSize(Bytes file, uint16_t width, uint16_t height);
Bytes WithPrecision(Bytes file, uint8_t bits);

// A stream that is not a memory stream: it reads from bytes and collects
// writes, and knows its size only by seeking.
class PlainStream : public Stream {
public:
  explicit PlainStream(Bytes bytes = {}) : bytes_(std::move(bytes)) {}
  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  void SetSize(int64_t size) override;
  const Bytes& Contents() const { return bytes_; }

private:
  Bytes bytes_;
  size_t position_ = 0;
};

}  // namespace talvik::testing
