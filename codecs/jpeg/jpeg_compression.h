// One JPEG compression as the whole-image writer and the row encoder both
// run it: the library's defaults, the quality (baseline tables) and, when
// asked, its simple progression, Huffman tables fitted to the image and
// another sharing of colour samples; then rows of 8-bit samples, top to
// bottom, into a stream.
#pragma once

#include <cstdint>
#include <span>

#include "codecs/jpeg/jpeg_error_manager.h"
#include "codecs/jpeg/jpeg_library.h"
#include "codecs/jpeg/jpeg_streams.h"
#include "imaging/encode_settings.h"
#include "imaging/size_limits.h"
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
  // Huffman tables counted from the image instead of the standard ones:
  // the same pixels in fewer bytes, for a copy of the image's coefficients
  // held by the library until the file is finished (two bytes a sample).
  bool optimizeCoding = false;
  // Colour files only; Sub420 and Auto keep the library's default 4:2:0.
  ChromaSubsampling subsampling = ChromaSubsampling::Sub420;

  // What the library holds of the image's coefficients for fitted tables or
  // a progressive file: two bytes a sample, chroma as shared, whole MCUs.
  uint64_t CoefficientBytes() const;
};

// A quality setting held in the library's range: values outside 0..255 are
// limited to it (the library itself takes 0 as 1 and above 100 as 100).
int ClampJpegQuality(int quality);

// The library's compression object, with our error manager and a stream
// destination; it is destroyed with the compression, on every exit path.
class JpegCompression {
public:
  // Creates the library's object, writing into the stream, and sets it up.
  // Raises "JPEG error" when the library refuses.
  JpegCompression(Stream& stream, const JpegCompressionSettings& settings);
  ~JpegCompression();
  JpegCompression(const JpegCompression&) = delete;
  JpegCompression& operator=(const JpegCompression&) = delete;

  // Writes the file's header.
  void Start();
  // Writes a marker of the code (JPEG_APP0 + n, JPEG_COM) holding the
  // payload (at most 65,533 bytes): after Start, before the first row.
  void WriteMarker(int code, std::span<const uint8_t> payload);
  // Compresses the next row (width x 1 or 3 samples); false when the
  // library took none.
  bool WriteRow(const uint8_t* samples);
  // Completes the file.
  void Finish();

private:
  // Runs libjpeg calls (see CallJpegLibrary); a library failure raises "JPEG error".
  template <typename Call>
  void Guard(Call&& call) {
    GuardJpegCall(errors_, call);
  }

  jpeg_compress_struct info_{};
  JpegErrorManager errors_{};
  JpegStreamDestination destination_{};
};

}  // namespace talvik
