// Helpers shared by the JPEG reader and writer tests.
#pragma once

#include <string>
#include <vector>

#include "codecs/jpeg/cmyk_color.h"
#include "codecs/jpeg/jpeg_reader.h"
#include "imaging/exception.h"
#include "imaging/memory_image.h"
#include "imaging/memory_stream.h"
#include "imaging/raster_image.h"
#include "tests/support/jpeg_fixtures.h"
#include "tests/support/raster_bytes.h"
#include "tests/support/stream_of.h"

namespace talvik::testing {

inline void ReadJpeg(JpegReader& reader, const Bytes& file, AbstractImage& image) {
  MemoryStream stream = StreamOf(file);
  reader.ReadImage(&stream, image);
}

// The colour the reader stores for pixel (x, y) of reference samples.
inline Rgba16 ExpectedColor(const Samples& samples, int x, int y) {
  const uint8_t* s = samples.data.data() + (static_cast<size_t>(y) * samples.width + x) * samples.components;
  switch (samples.components) {
    case 1: return MakeColor(WidenJpegSample(s[0]), WidenJpegSample(s[0]), WidenJpegSample(s[0]));
    case 3: return MakeColor(WidenJpegSample(s[0]), WidenJpegSample(s[1]), WidenJpegSample(s[2]));
    default: return CmykToColor(s[0], s[1], s[2], s[3]);
  }
}

// The message of the exception f raises, or "" when it raises none.
template <typename F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

}  // namespace talvik::testing
