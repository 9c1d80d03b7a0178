// A format's decoder alone, at the size a thumbnail would have it decode:
// every file named is opened through the registry (known by its first
// bytes), asked to shrink while decoding to at least WIDTH x HEIGHT, and
// read row by row; the rows are dropped. Beside a thumbnail run of the
// same files it tells what the rest of the road costs.
//
//   decode_alone WIDTHxHEIGHT FILE...     (0x0: the stored size)
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "codecs/format_registry.h"
#include "imaging/file_stream.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: decode_alone WIDTHxHEIGHT FILE...\n");
    return 2;
  }
  const std::string size = argv[1];
  const uint64_t width = std::stoull(size.substr(0, size.find('x')));
  const uint64_t height = std::stoull(size.substr(size.find('x') + 1));
  try {
    for (int i = 2; i < argc; ++i) {
      talvik::FileStream stream(argv[i], talvik::FileMode::OpenRead);
      std::vector<uint8_t> head(talvik::LongestHead());
      head.resize(stream.Read(head.data(), head.size()));
      stream.SetPosition(0);
      const talvik::FormatDescription* format = talvik::FormatForHead(head);
      if (format == nullptr) throw std::runtime_error(std::string(argv[i]) + ": not a picture of a known format");
      const std::unique_ptr<talvik::ImageSource> source = format->openSource(stream);
      if (width > 0) source->ShrinkWhileDecoding(width, height);
      const talvik::RowLayout layout = source->Layout();
      std::vector<uint8_t> row(layout.RowBytes());
      for (uint32_t y = 0; y < layout.height; ++y) source->ReadRow(row.data());
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "decode_alone: %s\n", failure.what());
    return 1;
  }
  return 0;
}
