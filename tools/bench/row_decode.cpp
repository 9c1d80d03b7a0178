// Streams an image file row by row through a streaming decoder and writes the
// rows to standard output, for measuring the decoders' peak memory and time
// from outside (send the rows to /dev/null):
//
//   row_decode FILE.png
//   row_decode FILE.jpg [DENOMINATOR]     1, 2, 4 or 8
//
// Prints the decoded size and layout to standard error.
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "codecs/jpeg/jpeg_row_decoder.h"
#include "codecs/png/png_row_decoder.h"
#include "imaging/file_stream.h"

namespace {

using namespace talvik;

bool EndsWith(const std::string& text, const char* suffix) {
  const size_t length = std::strlen(suffix);
  return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

std::unique_ptr<RowSource> OpenDecoder(Stream& stream, const std::string& path, unsigned denominator) {
  if (EndsWith(path, ".png")) {
    auto decoder = std::make_unique<PngRowDecoder>(stream);
    if (decoder->Interlaced()) throw std::runtime_error("an interlaced PNG file cannot stream");
    return decoder;
  }
  auto decoder = std::make_unique<JpegRowDecoder>(stream);
  decoder->SetScaleDenominator(denominator);
  return decoder;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: row_decode FILE [JPEG_SCALE_DENOMINATOR] > /dev/null\n");
    return 2;
  }
  try {
    const std::string path = argv[1];
    FileStream stream(path, FileMode::OpenRead);
    const std::unique_ptr<RowSource> source = OpenDecoder(stream, path, argc == 3 ? std::stoul(argv[2]) : 1);
    const RowLayout& layout = source->Layout();
    std::vector<uint8_t> row(layout.RowBytes());
    for (uint32_t y = 0; y < layout.height; ++y) {
      source->ReadRow(row.data());
      std::fwrite(row.data(), 1, row.size(), stdout);
    }
    std::fprintf(stderr, "%u x %u, %u channels of %u bytes\n", layout.width, layout.height, layout.channels,
                 layout.sampleBytes);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "row_decode: %s\n", failure.what());
    return 1;
  }
  return 0;
}
