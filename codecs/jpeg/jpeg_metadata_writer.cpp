/*
 * Turns metadata blocks into JPEG markers, each a prefix followed by the block's bytes. FormOf
 * picks the marker code and prefix by kind, JpegHoldsBlock tests kind and size with it, and
 * WriteJpegMetadata silently passes over the blocks that test refuses.
 */
#include "codecs/jpeg/jpeg_metadata_writer.h"

#include <optional>
#include <span>

#include "imaging/exif_orientation.h"
#include "codecs/jpeg/jpeg_markers.h"

namespace talvik {

namespace {

constexpr int kApp1Marker = JPEG_APP0 + 1;

// The marker's code and what its data starts with before the block's bytes.
struct MarkerForm {
  int code = 0;
  std::span<const uint8_t> prefix;
};

std::optional<MarkerForm> FormOf(MetadataBlock::Kind kind) {
  switch (kind) {
    case MetadataBlock::Kind::Exif: return MarkerForm{kApp1Marker, kJpegExifPrefix};
    case MetadataBlock::Kind::Xmp: return MarkerForm{kApp1Marker, kJpegXmpPrefix};
    case MetadataBlock::Kind::Comment: return MarkerForm{JPEG_COM, {}};
    case MetadataBlock::Kind::Text: break;
  }
  return std::nullopt;
}

}  // namespace

bool JpegHoldsBlock(const MetadataBlock& block) {
  const std::optional<MarkerForm> form = FormOf(block.kind);
  // The prefix shares the marker's payload: XMP's 29 bytes leave 65,504 of 65,533 for the packet.
  // A larger block is refused, not split.
  return form && block.bytes.size() <= kMaxJpegMarkerPayload - form->prefix.size();
}

void WriteJpegMetadata(JpegCompression& compression, const std::vector<MetadataBlock>& blocks) {
  std::vector<uint8_t> data;
  for (const MetadataBlock& block : blocks) {
    if (!JpegHoldsBlock(block)) continue;
    // JpegHoldsBlock answered true, so FormOf has a value here.
    const MarkerForm form = *FormOf(block.kind);
    data.assign(form.prefix.begin(), form.prefix.end());
    data.insert(data.end(), block.bytes.begin(), block.bytes.end());
    compression.WriteMarker(form.code, data);
  }
}

}  // namespace talvik
