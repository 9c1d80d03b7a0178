#include "codecs/png/png_writer.h"
#include "imaging/raster_image.h"

namespace talvik {

namespace {

constexpr uint8_t kMaxIndexedDepth = 8;
constexpr uint8_t kMaxByteChannel = 8;

}  // namespace

void RasterPngWriter::Initialize(RasterImage& store) {
  const RawImageDescription& d = store.DataDescription();
  AlphaOutput = d.AlphaBits != 0;
  GrayOutput = d.Format == RawImageFormat::fmtGray;
  PaletteOutput = d.Depth <= kMaxIndexedDepth;
  // Only the colour channels decide the sample width; alpha follows them.
  WordSamples = d.RedBits > kMaxByteChannel || d.GreenBits > kMaxByteChannel || d.BlueBits > kMaxByteChannel;
}

void RasterPngWriter::Finalize(RasterImage&) {}

}  // namespace talvik
