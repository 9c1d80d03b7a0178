#include "codecs/bmp/bmp_description.h"

#include <cstdint>
#include <memory>

#include "codecs/bmp/bmp_colour_space.h"
#include "codecs/bmp/bmp_format.h"
#include "codecs/bmp/bmp_reader.h"
#include "codecs/bmp/bmp_row_encoder.h"
#include "codecs/bmp/bmp_writer.h"
#include "imaging/raster_image_source.h"
#include "codecs/picture_codec.h"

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
using OpenedBmp = OpenedReader<BmpReader>;

std::unique_ptr<OpenedBmp> OpenBmp(Stream& stream) {
  return std::make_unique<OpenedBmp>(stream, [](BmpReader& reader) {
    reader.SetMaskMode(ReaderMaskMode::mmAuto);
    reader.SetDescriptionFromFile(true);
  });
}

std::unique_ptr<PictureDecoder> OpenBmpPicture(Stream& stream) { return OpenBmp(stream); }

void WriteBmpPicture(Stream& stream, RasterImage& raster, const EncodeSettings&) {
  RasterBmpWriter writer;
  WriteAfterInitialize(writer, stream, raster);
}

// BMP files are decoded whole, when their rows are first asked for, from
// the header the source read when it was opened, which also tells the
// colours.
std::unique_ptr<ImageSource> OpenBmpSource(Stream& stream) {
  std::shared_ptr<OpenedBmp> bmp = OpenBmp(stream);
  SourceInfo colour;
  DescribeBmpColour(bmp->Opened().InfoHeaderBytes(), bmp->Opened().InfoHeaderStart(), stream, colour);
  std::unique_ptr<ImageSource> source = DecodeWholeWhenAsked(bmp->Width(), bmp->Height(), [bmp](RasterImage& raster) {
    EncodeSettings written;
    std::vector<std::string> warnings;
    bmp->Decode(raster, written, warnings);
  });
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
  d.limits.maxWidth = kMaxSide;
  d.limits.maxHeight = kMaxSide;
  d.limits.maxPixels = kMaxPixels;
  // Files with the 40-byte info header this codec writes hold no profile
  // and no metadata.
  d.carries = MetadataKinds{};
  return d;
}

}  // namespace

const FormatDescription& BmpDescription() {
  static const FormatDescription description = MakeBmpDescription();
  return description;
}

const PictureCodec& BmpPictureCodec() {
  static const PictureCodec codec{OpenBmpPicture, WriteBmpPicture};
  return codec;
}

}  // namespace talvik
