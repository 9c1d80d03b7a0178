// One JPEG compression as the whole-image writer and the row encoder both
// run it: the library's defaults, the quality (baseline tables) and, when
// asked, its simple progression; then rows of 8-bit samples, top to bottom,
// into a stream.
#pragma once

#include <cstdint>

#include "codecs/jpeg/jpeg_compress_session.h"
#include "imaging/stream.h"

namespace talvik {

// Samples of a pixel in the rows the library takes.
constexpr uint32_t kJpegGrayComponents = 1;
constexpr uint32_t kJpegColorComponents = 3;

struct JpegCompressionSettings {
  uint32_t width = 0;
  uint32_t height = 0;
  bool grayscale = false;  // one grey sample a pixel, else red, green, blue

  uint32_t Components() const { return grayscale ? kJpegGrayComponents : kJpegColorComponents; }
  int quality = 0;         // 0 to 255, as the library takes it
  bool progressive = false;
};

// A quality setting held in the library's range: values outside 0..255 are
// limited to it (the library itself takes 0 as 1 and above 100 as 100).
int ClampJpegQuality(int quality);

class JpegCompression {
public:
  // Creates the library's object, writing into the stream, and sets it up.
  // Raises "JPEG error" when the library refuses.
  JpegCompression(Stream& stream, const JpegCompressionSettings& settings);

  // Writes the file's header.
  void Start();
  // Writes a marker of the code (APPn, COM) and data of at most 65,533
  // bytes after the header, before the first row.
  void WriteMarker(int code, const uint8_t* data, unsigned length);
  // Compresses the next row (width x 1 or 3 samples); false when the
  // library took none.
  bool WriteRow(const uint8_t* samples);
  // Completes the file.
  void Finish();

private:
  JpegCompressSession session_;
};

}  // namespace talvik
