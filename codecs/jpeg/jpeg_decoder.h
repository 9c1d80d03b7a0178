// The one set-up of the JPEG library behind both readers, the whole-image
// reader (the window's pictures) and the row decoder (thumbnails): the
// decompression object with our error manager, the decoder limits and a
// stream source, the header read, and the output chosen from it. The object
// is destroyed with the decoder, on every exit path.
#pragma once

#include "codecs/jpeg/jpeg_error_manager.h"
#include "codecs/jpeg/jpeg_library.h"
#include "codecs/jpeg/jpeg_streams.h"
#include "imaging/stream.h"

namespace talvik {

struct JpegMarkerCapture;

// What one pixel of a decoded row holds, by the file's colour space.
enum class JpegSampleKind {
  Gray,  // one grey level
  Rgb,   // red, green, blue (YCbCr and RGB files)
  Cmyk,  // cyan, magenta, yellow, black (CMYK and YCCK files)
};

// Fast: fast integer DCT and one-pass ordered dithering; Accurate keeps the
// library's defaults.
enum class JpegSpeed { Accurate, Fast };

// How the library is to decode, on top of the defaults the header set.
struct JpegOutput {
  unsigned scaleDenominator = 1;  // 1, 2, 4 or 8
  bool blockSmoothing = false;
  JpegSpeed speed = JpegSpeed::Accurate;
  // Multi-scan files in the library's buffered-image mode.
  bool bufferedImage = false;
};

// Raises "JPEG error" for a colour space the readers do not convert (JCS_UNKNOWN).
JpegSampleKind SampleKindOf(J_COLOR_SPACE fileColorSpace);
int SamplesPerPixel(JpegSampleKind kind);

// True when the next two bytes are 0xFF 0xD8, the start-of-image marker;
// the position is put back.
bool AtJpegStartOfImage(Stream& stream);

class JpegDecoder {
public:
  // Puts the library on the stream at its position and reads the header
  // (an image required). With a capture, the library hands it the markers
  // of the profile and the metadata as it reads them (jpeg_markers.h); the
  // capture must outlive the decoder. Raises "JPEG error" for what the
  // library rejects.
  explicit JpegDecoder(Stream& stream, JpegMarkerCapture* capture = nullptr);
  ~JpegDecoder();
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;

  jpeg_decompress_struct& Info() { return info_; }
  const jpeg_decompress_struct& Info() const { return info_; }
  // Raises "JPEG error" for a colour space the readers do not take.
  JpegSampleKind Kind() const { return SampleKindOf(info_.jpeg_color_space); }
  // Whether the library absorbs the whole file into its coefficients before
  // the first row (a progressive file, or one of several scans).
  bool MultipleScans() const { return multipleScans_; }

  // Sets the output and computes its size (output_width, output_height);
  // grey files come out as plain grey samples. Raises "JPEG error" when the
  // library's samples are not those of Kind().
  void SetOutput(const JpegOutput& output);

  // Runs libjpeg calls (see CallJpegLibrary); a library failure raises "JPEG error".
  template <typename Call>
  void Guard(Call&& call) {
    GuardJpegCall(errors_, call);
  }

  // The kinds of the library's warnings about the data so far.
  JpegWarnings Warnings() const { return errors_.warnings; }

private:
  jpeg_decompress_struct info_{};
  JpegErrorManager errors_{};
  JpegStreamSource source_{};
  jpeg_progress_mgr monitor_{};
  bool multipleScans_ = false;
};

}  // namespace talvik
