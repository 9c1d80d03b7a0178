// The JPEG source kinds, in builds with the JPEG codec.
#include <fstream>

#include "codecs/jpeg/jpeg_writer.h"
#include "tests/road/source_files.h"
#include "tests/support/jpeg_fixtures.h"

namespace talvik::testing {

namespace {

namespace fs = std::filesystem;

void Jpeg(const fs::path& path, bool gray) {
  JpegWriter writer;
  writer.SetGrayscale(gray);
  writer.SetQuality(95);
  SaveSource(writer, *SourceImage([](int x, int y) { return RampColor(x, y, 256); }), path);
}

// libjpeg writes CMYK itself: the reader must turn it into colours.
void CmykJpeg(const fs::path& path) {
  // Four samples a pixel; the last two stay constant while the first two rise with x and y.
  Samples samples{kSourceWidth, kSourceHeight, 4, {}};
  for (int y = 0; y < kSourceHeight; ++y)
    for (int x = 0; x < kSourceWidth; ++x)
      samples.data.insert(samples.data.end(), {static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 15), 40, 20});
  // JFIF covers only grey and YCbCr, so a CMYK file goes without its header.
  const Bytes file = CompressWithLibjpeg(samples, {.inputSpace = JCS_CMYK, .quality = 95, .jfifHeader = false});
  // Binary mode keeps Windows from turning each 0x0A byte into two.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

}  // namespace

// The first field names both the test and its file, so it must be unique and hold only characters
// GoogleTest accepts in a test name; the second is the file's extension.
void AddJpegKinds(std::vector<SourceKind>& kinds) {
  kinds.push_back({"jpgcolor", "jpg", true, [](const fs::path& p) { Jpeg(p, false); }});
  kinds.push_back({"jpggray", "jpg", true, [](const fs::path& p) { Jpeg(p, true); }});
  kinds.push_back({"jpgcmyk", "jpg", true, CmykJpeg});
}

}  // namespace talvik::testing
