/*
 * Reads the container's structure first, then rewinds and builds the row source that suits it, for
 * an animation or a still picture. The colour profile, metadata and warnings found on the way are
 * moved into that source's info last.
 */
#include "codecs/webp/webp_source.h"

#include <array>
#include <utility>

#include "codecs/webp/webp_animation_source.h"
#include "codecs/webp/webp_container.h"
#include "codecs/webp/webp_row_decoder.h"
#include "imaging/exif_orientation.h"

namespace talvik {

namespace {

// The orientation reader takes an EXIF block as JPEG's APP1 marker holds it.
constexpr std::array<uint8_t, 6> kExifMarkerPrefix{'E', 'x', 'i', 'f', 0, 0};

int OrientationOf(const std::vector<uint8_t>& exif) {
  std::vector<uint8_t> payload(kExifMarkerPrefix.begin(), kExifMarkerPrefix.end());
  payload.insert(payload.end(), exif.begin(), exif.end());
  return ExifOrientation(payload);
}

void FillInfo(WebpContainer& container, SourceInfo& info) {
  if (!container.icc.empty()) {
    info.colour.kind = ColourDescription::Kind::Icc;
    info.colour.icc = std::move(container.icc);
  }
  if (!container.exif.empty()) {
    // Has to precede the next line, which moves the EXIF bytes away.
    info.orientation = OrientationOf(container.exif);
    info.metadata.push_back(MetadataBlock{MetadataBlock::Kind::Exif, {}, std::move(container.exif)});
  }
  if (!container.xmp.empty())
    info.metadata.push_back(MetadataBlock{MetadataBlock::Kind::Xmp, {}, std::move(container.xmp)});
  info.warnings = std::move(container.warnings);
}

}  // namespace

std::unique_ptr<ImageSource> OpenWebpSource(Stream& stream) {
  const int64_t start = stream.Position();
  WebpContainer container = ReadWebpContainer(stream);
  // Reading the container moved the stream, and the row decoder needs it back at the file's start,
  // which need not be position 0.
  stream.SetPosition(start);
  std::unique_ptr<ImageSource> source;
  if (container.animated)
    source = std::make_unique<WebpAnimationSource>(stream, container);
  else
    source = std::make_unique<WebpRowDecoder>(stream, container);
  // FillInfo moves blocks out of the container, so it waits until the source's constructor has
  // seen them whole.
  FillInfo(container, source->Info());
  return source;
}

}  // namespace talvik
