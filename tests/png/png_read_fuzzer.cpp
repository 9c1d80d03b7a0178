// libFuzzer entry: any bytes go through the raster read path the platform
// uses; a read may fail with one of our exceptions and nothing else. Each
// input is read as it is and once more with every chunk CRC made right, so
// that mutations get past the CRC check into the decoder.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "codecs/png/png_byte_order.h"
#include "codecs/png/png_constants.h"
#include "codecs/png/png_reader.h"
#include "imaging/exception.h"
#include "imaging/memory_stream.h"
#include "imaging/raster_image.h"

namespace {

void Read(const uint8_t* data, size_t size) {
  talvik::MemoryStream stream;
  stream.Assign(data, size);
  talvik::RasterImage image;
  talvik::RasterPngReader reader;
  reader.SetDescriptionFromFile(true);
  try {
    reader.ReadImage(&stream, image);
  } catch (const talvik::Exception&) {
  }
}

void FixCrcs(std::vector<uint8_t>& file) {
  using namespace talvik;
  size_t position = PngSignature.size();
  while (file.size() - position >= kChunkHeadLength + kChunkCrcLength && position <= file.size()) {
    const uint32_t length = png::ReadBigEndian32(file.data() + position);
    if (length > file.size() - position - kChunkHeadLength - kChunkCrcLength) return;
    PngChunkCode code;
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(position + 4), code.size(), code.begin());
    uint8_t* data = file.data() + position + kChunkHeadLength;
    png::WriteBigEndian32(data + length, PngCrc(code, data, length));
    position += kChunkHeadLength + length + kChunkCrcLength;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Read(data, size);
  std::vector<uint8_t> fixed(data, data + size);
  if (fixed.size() < talvik::PngSignature.size()) return 0;
  FixCrcs(fixed);
  Read(fixed.data(), fixed.size());
  return 0;
}
