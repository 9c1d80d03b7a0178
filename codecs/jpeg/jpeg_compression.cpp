#include "codecs/jpeg/jpeg_compression.h"

#include <algorithm>
#include <limits>

namespace talvik {

int ClampJpegQuality(int quality) { return std::clamp(quality, 0, static_cast<int>(std::numeric_limits<uint8_t>::max())); }

JpegCompression::JpegCompression(Stream& stream, const JpegCompressionSettings& settings) : session_(stream) {
  jpeg_compress_struct& info = session_.Info();
  info.image_width = static_cast<JDIMENSION>(settings.width);
  info.image_height = static_cast<JDIMENSION>(settings.height);
  info.input_components = static_cast<int>(settings.Components());
  info.in_color_space = settings.grayscale ? JCS_GRAYSCALE : JCS_RGB;
  const int quality = ClampJpegQuality(settings.quality);
  const bool progressive = settings.progressive;
  session_.Guard([&] {
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive) jpeg_simple_progression(&info);
  });
}

void JpegCompression::Start() {
  jpeg_compress_struct& info = session_.Info();
  session_.Guard([&] { jpeg_start_compress(&info, TRUE); });
}

void JpegCompression::WriteMarker(int code, const uint8_t* data, unsigned length) {
  jpeg_compress_struct& info = session_.Info();
  session_.Guard([&] { jpeg_write_marker(&info, code, data, length); });
}

bool JpegCompression::WriteRow(const uint8_t* samples) {
  jpeg_compress_struct& info = session_.Info();
  JSAMPROW rows[1] = {const_cast<JSAMPLE*>(samples)};
  JDIMENSION written = 0;
  session_.Guard([&] { written = jpeg_write_scanlines(&info, rows, 1); });
  return written != 0;
}

void JpegCompression::Finish() {
  jpeg_compress_struct& info = session_.Info();
  session_.Guard([&] { jpeg_finish_compress(&info); });
}

}  // namespace talvik
