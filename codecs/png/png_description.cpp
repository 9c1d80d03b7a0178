#include "codecs/png/png_description.h"

#include <algorithm>

#include "codecs/png/png_colour_scan.h"
#include "codecs/png/png_compact_encoder.h"
#include "codecs/png/png_constants.h"
#include "codecs/png/png_metadata_writer.h"
#include "codecs/png/png_reader.h"
#include "codecs/png/png_row_decoder.h"
#include "codecs/png/png_row_encoder.h"
#include "codecs/png/png_writer.h"
#include "codecs/raster_codec_calls.h"

namespace talvik {

namespace {

// The header's width and height are at most 2^31 - 1.
constexpr uint64_t kMaxSide = 0x7FFFFFFF;

bool MatchesPngHead(std::span<const uint8_t> head) {
  return head.size() >= PngSignature.size() && std::equal(PngSignature.begin(), PngSignature.end(), head.begin());
}

// As the window's PNG picture reads a file: in the layout that keeps the
// file's precision and transparency.
void ReadPngPicture(Stream& stream, RasterImage& raster, EncodeSettings&, std::vector<std::string>&) {
  RasterPngReader reader;
  ReadChoosingLayout(reader, stream, raster);
}

void WritePngPicture(Stream& stream, RasterImage& raster, const EncodeSettings&) {
  RasterPngWriter writer;
  WriteAfterInitialize(writer, stream, raster);
}

// Rows stream unless the file is interlaced: such a file has no complete
// row before its last pass and is decoded whole, with what the row decoder
// read of its chunks before the image data.
std::unique_ptr<ImageSource> OpenStoredRows(Stream& stream) {
  const int64_t start = stream.Position();
  auto rows = std::make_unique<PngRowDecoder>(stream);
  if (!rows->Interlaced()) return rows;
  const RowLayout size = rows->Layout();
  SourceInfo info = std::move(rows->Info());
  rows.reset();
  stream.SetPosition(start);
  std::unique_ptr<ImageSource> whole = DecodeWholeFile(ReadPngPicture, stream, size.width, size.height);
  whole->Info() = std::move(info);
  return whole;
}

std::unique_ptr<ImageSource> OpenPngSource(Stream& stream) {
  SourceInfo colour;
  ReadPngColour(stream, colour);
  std::unique_ptr<ImageSource> source = OpenStoredRows(stream);
  TakeColour(std::move(colour), source->Info());
  return source;
}

// A thumbnail is written for the fewest bytes, unless it keeps its source's
// profile: an RGB profile binds the file to RGB samples, which the compact
// encoder's grey files could not carry.
std::unique_ptr<RowEncoder> CreatePngEncoder(const EncodeSettings& settings) {
  if (settings.fewestBytes && settings.profile == nullptr) return std::make_unique<PngCompactEncoder>(settings);
  return std::make_unique<PngRowEncoder>(settings);
}

FormatDescription MakePngDescription() {
  FormatDescription d;
  d.name = "PNG";
  d.extensions = {"png"};
  d.headBytes = PngSignature.size();
  d.matchesHead = MatchesPngHead;
  d.openSource = OpenPngSource;
  d.createEncoder = CreatePngEncoder;
  // The rows gathered until the palette is known, four bytes a pixel at most.
  d.fewestBytesPixelBytes = kRgbaChannels;
  d.keepsAlpha = true;
  d.maxWidth = kMaxSide;
  d.maxHeight = kMaxSide;
  d.carries = MetadataKinds{.exif = true, .xmp = true, .icc = true, .text = true, .holds = PngHoldsBlock};
  d.readPicture = ReadPngPicture;
  d.writePicture = WritePngPicture;
  return d;
}

}  // namespace

const FormatDescription& PngDescription() {
  static const FormatDescription description = MakePngDescription();
  return description;
}

}  // namespace talvik
