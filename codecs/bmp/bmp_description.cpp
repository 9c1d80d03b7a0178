#include "codecs/bmp/bmp_description.h"

#include <cstdint>

#include "codecs/bmp/bmp_colour_space.h"
#include "codecs/bmp/bmp_format.h"
#include "codecs/bmp/bmp_reader.h"
#include "codecs/bmp/bmp_row_encoder.h"
#include "codecs/bmp/bmp_writer.h"
#include "codecs/raster_codec_calls.h"

namespace talvik {

namespace {

constexpr size_t kSignatureBytes = 2;
// The info header's width and height are signed 32-bit fields.
constexpr uint64_t kMaxSide = INT32_MAX;
// The file header's size field is 32 bits: it counts the headers, the
// largest colour table and, at the most the writer uses, four bytes a pixel.
constexpr uint64_t kMostHeaderBytes = 14 + 124 + 256 * 4;
constexpr uint64_t kMostPixelBytes = 4;
constexpr uint64_t kMaxPixels = (UINT32_MAX - kMostHeaderBytes) / kMostPixelBytes;

bool MatchesBmpHead(std::span<const uint8_t> head) {
  return head.size() >= kSignatureBytes && (head[0] | head[1] << 8) == bmp::kSignature;
}

// As the window's bitmap reads a file: the layout from the file, and the
// pixels of the key colour marked in the mask.
void ReadBmpPicture(Stream& stream, RasterImage& raster, EncodeSettings&, std::vector<std::string>&) {
  BmpReader reader;
  reader.SetMaskMode(ReaderMaskMode::mmAuto);
  ReadChoosingLayout(reader, stream, raster);
}

void WriteBmpPicture(Stream& stream, RasterImage& raster, const EncodeSettings&) {
  RasterBmpWriter writer;
  WriteAfterInitialize(writer, stream, raster);
}

// BMP files are decoded whole, when their rows are first asked for.
std::unique_ptr<ImageSource> OpenBmpSource(Stream& stream) {
  const int64_t start = stream.Position();
  const Point size = BmpReader().PeekImageSize(stream);
  stream.SetPosition(start);
  SourceInfo colour;
  ReadBmpColour(stream, colour);
  std::unique_ptr<ImageSource> source =
      DecodeWholeFile(ReadBmpPicture, stream, static_cast<uint32_t>(size.x), static_cast<uint32_t>(size.y));
  TakeColour(std::move(colour), source->Info());
  return source;
}

std::unique_ptr<RowEncoder> CreateBmpEncoder(const EncodeSettings&) { return std::make_unique<BmpRowEncoder>(); }

FormatDescription MakeBmpDescription() {
  FormatDescription d;
  d.name = "BMP";
  d.extensions = {"bmp"};
  d.headBytes = kSignatureBytes;
  d.matchesHead = MatchesBmpHead;
  d.openSource = OpenBmpSource;
  d.createEncoder = CreateBmpEncoder;
  d.keepsAlpha = true;
  d.maxWidth = kMaxSide;
  d.maxHeight = kMaxSide;
  d.maxPixels = kMaxPixels;
  // Files with the 40-byte info header this codec writes hold no profile
  // and no metadata.
  d.carries = MetadataKinds{};
  d.readPicture = ReadBmpPicture;
  d.writePicture = WriteBmpPicture;
  return d;
}

}  // namespace

const FormatDescription& BmpDescription() {
  static const FormatDescription description = MakeBmpDescription();
  return description;
}

}  // namespace talvik
