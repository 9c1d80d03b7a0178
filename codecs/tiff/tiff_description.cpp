/*
 * Recognises a TIFF file by its first four bytes and supplies the description through which its
 * rows are opened. The description is built on the first call of TiffDescription and shared by
 * later calls; its opener makes a TiffRowDecoder over the stream.
 */
#include "codecs/tiff/tiff_description.h"

#include "codecs/tiff/tiff_row_decoder.h"

namespace talvik {

namespace {

// "II*\0" and "MM\0*": classic TIFF; "II+\0" and "MM\0+": BigTIFF.
constexpr size_t kTiffHeadBytes = 4;
constexpr uint8_t kLittleEndianMark = 'I';
constexpr uint8_t kBigEndianMark = 'M';
constexpr uint8_t kClassicVersion = 42;
constexpr uint8_t kBigVersion = 43;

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

FormatDescription MakeTiffDescription() {
  FormatDescription d;
  d.name = "TIFF";
  d.extensions = {"tif", "tiff"};
  d.headBytes = kTiffHeadBytes;
  d.matchesHead = MatchesTiffHead;
  d.openSource = OpenTiffSource;
  d.carries = MetadataKinds{.exif = true, .xmp = true, .icc = true};
  return d;
}

}  // namespace

const FormatDescription& TiffDescription() {
  static const FormatDescription description = MakeTiffDescription();
  return description;
}

}  // namespace talvik
