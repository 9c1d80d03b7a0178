/*
 * Decodes TIFF files in two independent ways for comparison: through the project's own source, row
 * by row into one packed buffer, and through libtiff's RGBA converter. The sample accessors index
 * that buffer by the layout the source reported.
 */
#include "tests/tiff/tiff_decoded.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <tiffio.h>

#include "codecs/tiff/tiff_description.h"
#include "tests/support/stream_of.h"

namespace talvik::testing {

uint32_t DecodedTiff::Sample(uint32_t x, uint32_t y, uint32_t c) const {
  // Channels are interleaved. With width 13 and 3 channels, channel 1 of pixel (2, 1) is sample
  // (13 + 2) * 3 + 1 = 46, which starts at byte 92 when samples take two bytes.
  const size_t index = (size_t{y} * layout.width + x) * layout.channels + c;
  if (layout.sampleBytes == 1) return rows.at(index);
  uint16_t wide = 0;
  std::memcpy(&wide, rows.data() + 2 * index, sizeof wide);
  return wide;
}

uint32_t DecodedTiff::Sample8(uint32_t x, uint32_t y, uint32_t c) const {
  const uint32_t value = Sample(x, y, c);
  // Adding 32767 rounds to the nearest level: 32768 becomes 128 and 65535 becomes 255.
  return layout.sampleBytes == 1 ? value : (value * 255 + 32767) / 65535;
}

DecodedTiff DecodeTiff(const Bytes& bytes) {
  MemoryStream stream = StreamOf(bytes);
  const std::unique_ptr<ImageSource> source = TiffDescription().openSource(stream);
  DecodedTiff decoded;
  decoded.layout = source->Layout();
  const size_t rowBytes = decoded.layout.RowBytes();
  decoded.rows.resize(rowBytes * decoded.layout.height);
  for (uint32_t y = 0; y < decoded.layout.height; ++y) source->ReadRow(decoded.rows.data() + y * rowBytes);
  decoded.info = source->Info();
  return decoded;
}

std::vector<uint32_t> LibraryRgba(const std::filesystem::path& file, uint32_t& width, uint32_t& height) {
  TIFF* tiff = TIFFOpen(file.string().c_str(), "r");
  if (tiff == nullptr) throw std::runtime_error("libtiff cannot open " + file.string());
  const std::unique_ptr<TIFF, void (*)(TIFF*)> closer(tiff, TIFFClose);
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  std::vector<uint32_t> pixels(size_t{width} * height);
  if (TIFFReadRGBAImageOriented(tiff, width, height, pixels.data(), ORIENTATION_TOPLEFT, 0) != 1)
    throw std::runtime_error("libtiff cannot convert " + file.string());
  return pixels;
}

// The redirection silences the command. Callers compare the result with 0, since other values are
// in the platform's own std::system encoding.
int RunCommand(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

}  // namespace talvik::testing
