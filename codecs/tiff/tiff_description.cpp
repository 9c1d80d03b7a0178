#include "codecs/tiff/tiff_description.h"

#include "codecs/tiff/tiff_row_decoder.h"
#include "codecs/tiff/tiff_row_encoder.h"

namespace talvik {

namespace {

// "II*\0" and "MM\0*": classic TIFF; "II+\0" and "MM\0+": BigTIFF.
constexpr size_t kTiffHeadBytes = 4;
constexpr uint8_t kLittleEndianMark = 'I';
constexpr uint8_t kBigEndianMark = 'M';
constexpr uint8_t kClassicVersion = 42;
constexpr uint8_t kBigVersion = 43;
// The header's width and length are 32-bit; a classic file, as written,
// holds 4 GiB, more than the held result's raster limit lets a result be.
constexpr uint64_t kMaxSide = 0xFFFFFFFF;

bool MatchesTiffHead(std::span<const uint8_t> head) {
  if (head.size() < kTiffHeadBytes || head[0] != head[1]) return false;
  uint8_t version = 0;
  // The version is a 16-bit number in the order the mark names: 42 is stored as 42, 0 after "II"
  // and as 0, 42 after "MM". If the other byte is not 0, version stays 0 and the head is refused.
  if (head[0] == kLittleEndianMark && head[3] == 0)
    version = head[2];
  else if (head[0] == kBigEndianMark && head[2] == 0)
    version = head[3];
  return version == kClassicVersion || version == kBigVersion;
}

std::unique_ptr<ImageSource> OpenTiffSource(Stream& stream) { return std::make_unique<TiffRowDecoder>(stream); }

std::unique_ptr<RowEncoder> CreateTiffEncoder(const EncodeSettings& settings) {
  return std::make_unique<TiffRowEncoder>(settings);
}

FormatDescription MakeTiffDescription() {
  FormatDescription d;
  d.name = "TIFF";
  d.extensions = {"tif", "tiff"};
  d.headBytes = kTiffHeadBytes;
  d.matchesHead = MatchesTiffHead;
  d.openSource = OpenTiffSource;
  d.createEncoder = CreateTiffEncoder;
  d.keepsAlpha = true;
  d.keepsDeepSamples = true;
  d.limits.maxWidth = kMaxSide;
  d.limits.maxHeight = kMaxSide;
  d.carries = MetadataKinds{.exif = true, .xmp = true, .icc = true};
  return d;
}

}  // namespace

const FormatDescription& TiffDescription() {
  static const FormatDescription description = MakeTiffDescription();
  return description;
}

}  // namespace talvik
