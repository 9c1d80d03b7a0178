#include "codecs/heif/heif_description.h"

#include "codecs/heif/avif_row_encoder.h"
#include "codecs/heif/heif_brands.h"
#include "codecs/heif/heif_image_source.h"
#include "codecs/heif/heif_library.h"

namespace talvik {

namespace {

// What the readers of these files take, ours among them: libheif refuses,
// as past its security limit, an image with a side longer than the limit a
// reader sets (this version checks each side; later ones the square of
// pixels), and ours sets kHeifLibraryLimitSide. So every AVIF written reads
// back, well inside the 65,536 pixels a side of an AV1 frame.
constexpr uint64_t kMaxSide = kHeifLibraryLimitSide;
constexpr uint64_t kMaxPixels = kMaxSide * kMaxSide;

std::unique_ptr<ImageSource> OpenHeifSource(Stream& stream) { return std::make_unique<HeifImageSource>(stream); }

std::unique_ptr<RowEncoder> CreateAvifEncoder(const EncodeSettings& settings) {
  return std::make_unique<AvifRowEncoder>(settings);
}

FormatDescription HeifFamilyDescription() {
  FormatDescription d;
  d.headBytes = kHeifHeadBytes;
  d.openSource = OpenHeifSource;
  d.keepsAlpha = true;
  d.limits.maxWidth = kMaxSide;
  d.limits.maxHeight = kMaxSide;
  d.limits.maxPixels = kMaxPixels;
  d.carries = MetadataKinds{.exif = true, .xmp = true, .icc = true};
  return d;
}

FormatDescription HeifShape() {
  FormatDescription d = HeifFamilyDescription();
  d.name = "HEIF";
  d.extensions = {"heic", "heif", "hif"};
  d.matchesHead = MatchesHeifHead;
  return d;
}

FormatDescription AvifShape() {
  FormatDescription d = HeifFamilyDescription();
  d.name = "AVIF";
  d.extensions = {"avif"};
  d.matchesHead = MatchesAvifHead;
  d.takes = EncoderSettingsTaken{.quality = true, .lossless = true, .effort = true,
                                 .effortMeaning = "AVIF: the AV1 encoder's speed 9 - N (default speed 8)"};
  return d;
}

const FormatDescription& HeifShapeOnce() {
  static const FormatDescription heif = HeifShape();
  return heif;
}

const FormatDescription& AvifShapeOnce() {
  static const FormatDescription avif = AvifShape();
  return avif;
}

const FormatDescription* OfferedHeif() {
  return CodecsOfHeifLibrary().decodesHevc ? &HeifShapeOnce() : nullptr;
}

FormatDescription MakeAvifDescription(const HeifLibraryCodecs& codecs) {
  FormatDescription d = AvifShape();
  if (!codecs.decodesAv1) d.openSource = nullptr;
  if (codecs.encodesAv1) d.createEncoder = CreateAvifEncoder;
  return d;
}

const FormatDescription* OfferedAvif() {
  static const FormatDescription avif = MakeAvifDescription(CodecsOfHeifLibrary());
  return avif.CanRead() || avif.CanWrite() ? &avif : nullptr;
}

}  // namespace

std::vector<LateFormat> HeifFamilyFormats() {
  return {{&HeifShapeOnce(), OfferedHeif}, {&AvifShapeOnce(), OfferedAvif}};
}

}  // namespace talvik
