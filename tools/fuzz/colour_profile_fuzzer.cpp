// libFuzzer target: any bytes as a JPEG file (the ICC pieces of its markers
// put together as the library reads them), as a PNG iCCP chunk's data, and
// as an ICC profile itself;
// every profile found is opened by Little CMS and made into a transform of
// grey, RGB and ink rows, which converts a row.
#include <cstdint>
#include <string>
#include <vector>

#include "codecs/jpeg/jpeg_row_decoder.h"
#include "codecs/png/png_icc_chunk.h"
#include "imaging/colour/row_colour_transform.h"
#include "imaging/exception.h"
#include "imaging/memory_stream.h"

namespace {

constexpr uint32_t kRowWidth = 7;

void ConvertThrough(const talvik::ColourDescription& colour) {
  struct RowKind {
    talvik::RowColours colours;
    uint32_t channels;
    uint32_t sampleBytes;
  };
  const RowKind kinds[] = {{talvik::RowColours::Grey, 1, 1},
                           {talvik::RowColours::Rgb, 4, 2},
                           {talvik::RowColours::Ink, 4, 1}};
  for (const RowKind& kind : kinds) {
    const talvik::RowLayout layout{kRowWidth, 1, kind.channels, kind.sampleBytes};
    std::vector<std::string> warnings;
    const auto transform = talvik::RowColourTransform::Make(colour, layout, kind.colours, warnings);
    if (!transform) continue;
    std::vector<uint8_t> in(layout.RowBytes(), 0x80);
    std::vector<uint8_t> out(talvik::ConvertedLayout(layout, kind.colours).RowBytes());
    transform->Convert(in.data(), out.data(), kRowWidth);
  }
}

talvik::ColourDescription IccOf(std::vector<uint8_t> bytes) {
  talvik::ColourDescription colour;
  colour.kind = talvik::ColourDescription::Kind::Icc;
  colour.icc = std::move(bytes);
  return colour;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  talvik::MemoryStream stream;
  stream.WriteBuffer(data, size);
  stream.SetPosition(0);
  try {
    const talvik::JpegRowDecoder decoder(stream);
    if (decoder.Info().colour.kind == talvik::ColourDescription::Kind::Icc) ConvertThrough(decoder.Info().colour);
  } catch (const talvik::Exception&) {
  }

  const talvik::PngIccProfile inflated = talvik::InflatePngIccChunk({data, size});
  if (!inflated.icc.empty()) ConvertThrough(IccOf(inflated.icc));

  ConvertThrough(IccOf({data, data + size}));
  return 0;
}
