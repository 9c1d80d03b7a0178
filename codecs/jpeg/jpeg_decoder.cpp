#include "codecs/jpeg/jpeg_decoder.h"

#include <cstdint>

#include "codecs/jpeg/jpeg_constants.h"
#include "codecs/jpeg/jpeg_decoder_limits.h"
#include "codecs/jpeg/jpeg_markers.h"

namespace talvik {

bool AtJpegStartOfImage(Stream& stream) {
  const int64_t position = stream.Position();
  uint8_t marker[kJpegStartOfImageSize] = {};
  const size_t read = stream.Read(marker, sizeof marker);
  stream.SetPosition(position);
  return read == sizeof marker && marker[0] == kJpegMarkerPrefix && marker[1] == kJpegStartOfImageCode;
}

JpegSampleKind SampleKindOf(J_COLOR_SPACE fileColorSpace) {
  switch (fileColorSpace) {
    case JCS_GRAYSCALE: return JpegSampleKind::Gray;
    case JCS_YCbCr:
    case JCS_RGB: return JpegSampleKind::Rgb;
    case JCS_CMYK:
    case JCS_YCCK: return JpegSampleKind::Cmyk;
    default: RaiseJpegError();
  }
}

int SamplesPerPixel(JpegSampleKind kind) {
  switch (kind) {
    case JpegSampleKind::Gray: return 1;
    case JpegSampleKind::Rgb: return 3;
    case JpegSampleKind::Cmyk: return 4;
  }
  return 0;
}

JpegDecoder::JpegDecoder(Stream& stream, JpegMarkerCapture* capture) {
  AttachJpegErrorManager(info_.err, errors_);
  auto create = [this] { jpeg_create_decompress(&info_); };
  if (!CallJpegLibrary(errors_, create)) {
    // The destructor will not run; release what a half-done creation holds.
    jpeg_destroy_decompress(&info_);
    RaiseJpegError();
  }
  try {
    InstallJpegDecoderLimits(info_, monitor_);
    InstallJpegStreamSource(info_, source_, stream);
    if (capture != nullptr) CaptureJpegMarkers(info_, *capture);
    Guard([&] {
      jpeg_read_header(&info_, TRUE);
      multipleScans_ = jpeg_has_multiple_scans(&info_) != FALSE;
    });
  } catch (...) {
    jpeg_destroy_decompress(&info_);
    throw;
  }
}

JpegDecoder::~JpegDecoder() { jpeg_destroy_decompress(&info_); }

void JpegDecoder::SetOutput(const JpegOutput& output) {
  info_.scale_num = 1;
  info_.scale_denom = output.scaleDenominator;
  info_.do_block_smoothing = output.blockSmoothing ? TRUE : FALSE;
  // Grey comes out as plain grey samples, without the library's colour
  // quantizer: its 256-level grey map sends sample v to level v - 1, so every
  // grey file would come out a level darker and white would not be white.
  const JpegSampleKind kind = Kind();
  if (kind == JpegSampleKind::Gray) info_.out_color_space = JCS_GRAYSCALE;
  if (output.speed == JpegSpeed::Fast) {
    info_.dct_method = JDCT_IFAST;
    info_.two_pass_quantize = FALSE;
    info_.dither_mode = JDITHER_ORDERED;
  }
  if (output.bufferedImage && multipleScans_) {
    info_.enable_2pass_quant = info_.two_pass_quantize;
    info_.buffered_image = TRUE;
  }
  Guard([&] { jpeg_calc_output_dimensions(&info_); });
  if (info_.output_components != SamplesPerPixel(kind)) RaiseJpegError();
}

}  // namespace talvik
