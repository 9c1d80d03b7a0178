// Writes a large photo-like test image with the project's own writers, for
// the streaming decoders' memory measurements:
//
//   make_test_image WIDTH HEIGHT OUT.png|OUT.jpg [progressive]
//
// The picture is smooth gradients with a little noise, 8-bit RGB; JPEG files
// are written at quality 90, baseline unless "progressive" is given.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "codecs/jpeg/jpeg_writer.h"
#include "codecs/png/png_writer.h"
#include "imaging/file_stream.h"
#include "imaging/raster_image.h"

namespace {

using namespace talvik;

constexpr int kJpegQuality = 90;

void FillPicture(RasterImage& image, int width, int height) {
  image.SetDescription(WithSize(Desc24BGR, static_cast<uint32_t>(width), static_cast<uint32_t>(height)));
  uint32_t noise = 1;
  for (int y = 0; y < height; ++y) {
    uint8_t* pixel = image.ScanLine(y);
    for (int x = 0; x < width; ++x, pixel += 3) {
      noise = noise * 1103515245u + 12345u;
      const int grain = static_cast<int>(noise >> 29);
      pixel[0] = static_cast<uint8_t>((x * 255 / width + grain) & 0xFF);
      pixel[1] = static_cast<uint8_t>((y * 255 / height + grain) & 0xFF);
      pixel[2] = static_cast<uint8_t>(((x + y) / 16 + grain) & 0xFF);
    }
  }
}

void Write(RasterImage& image, const std::string& path, bool progressive) {
  FileStream file(path, FileMode::Create);
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0) {
    RasterPngWriter writer;
    writer.Initialize(image);
    writer.WriteImage(&file, &image);
  } else {
    JpegWriter writer;
    writer.SetQuality(kJpegQuality);
    writer.SetProgressive(progressive);
    writer.WriteImage(&file, &image);
  }
  file.Close();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5 || (argc == 5 && std::strcmp(argv[4], "progressive") != 0)) {
    std::fprintf(stderr, "usage: make_test_image WIDTH HEIGHT OUT.png|OUT.jpg [progressive]\n");
    return 2;
  }
  try {
    RasterImage image;
    FillPicture(image, std::stoi(argv[1]), std::stoi(argv[2]));
    Write(image, argv[3], argc == 5);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "make_test_image: %s\n", failure.what());
    return 1;
  }
  return 0;
}
