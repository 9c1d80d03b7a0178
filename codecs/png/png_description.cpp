#include "codecs/png/png_description.h"

#include <algorithm>

#include "codecs/png/png_compact_encoder.h"
#include "codecs/png/png_constants.h"
#include "codecs/png/png_metadata_writer.h"
#include "codecs/png/png_reader.h"
#include "codecs/png/png_row_decoder.h"
#include "codecs/png/png_row_encoder.h"
#include "codecs/png/png_writer.h"
#include "imaging/raster_image_source.h"
#include "codecs/picture_codec.h"

namespace talvik {

namespace {

// The header's width and height are at most 2^31 - 1.
constexpr uint64_t kMaxSide = 0x7FFFFFFF;
// Deflate makes at most 258 bytes of one 2-bit code: 1,032 bytes of every
// byte of compressed data.
constexpr uint64_t kMaxInflateRatio = 1032;

bool MatchesPngHead(std::span<const uint8_t> head) {
  return head.size() >= PngSignature.size() && std::equal(PngSignature.begin(), PngSignature.end(), head.begin());
}

// As the window's PNG picture reads a file: in the layout that keeps the
// file's precision and transparency.
std::unique_ptr<PictureDecoder> OpenPngPicture(Stream& stream) {
  return std::make_unique<OpenedReader<RasterPngReader>>(
      stream, [](RasterPngReader& reader) { reader.SetDescriptionFromFile(true); });
}

void WritePngPicture(Stream& stream, RasterImage& raster, const EncodeSettings&) {
  RasterPngWriter writer;
  WriteAfterInitialize(writer, stream, raster);
}

// Rows stream unless the file is interlaced: such a file has no complete
// row before its last pass and is decoded whole when its rows are first
// asked for, the same walk going on from where the row decoder stopped,
// with what it read of the chunks before the image data.
std::unique_ptr<ImageSource> OpenPngSource(Stream& stream) {
  auto rows = std::make_unique<PngRowDecoder>(stream);
  if (!rows->Interlaced()) return rows;
  std::shared_ptr<PngRowDecoder> interlaced = std::move(rows);
  std::unique_ptr<ImageSource> whole =
      DecodeWholeWhenAsked(interlaced->StoredWidth(), interlaced->StoredHeight(),
                           [interlaced](RasterImage& raster) { interlaced->DecodeWhole(raster); });
  whole->Info() = std::move(interlaced->Info());
  return whole;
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
  d.keepsDeepSamples = true;
  d.limits.maxWidth = kMaxSide;
  d.limits.maxHeight = kMaxSide;
  // A file that is not interlaced streams at any side, its rows within the
  // budget's whole-row limit (CheckStreamedPngSize).
  d.limits.maxStreamedSide = kMaxSide;
  d.limits.maxDeclaredPerFileByte = kMaxInflateRatio;
  d.limits.declaredUnit = FormatLimits::DeclaredUnit::RowBytes;
  d.carries = MetadataKinds{.exif = true, .xmp = true, .icc = true, .text = true, .holds = PngHoldsBlock};
  return d;
}

}  // namespace

const FormatDescription& PngDescription() {
  static const FormatDescription description = MakePngDescription();
  return description;
}

const PictureCodec& PngPictureCodec() {
  static const PictureCodec codec{OpenPngPicture, WritePngPicture};
  return codec;
}

}  // namespace talvik
