#include "codecs/jxl/jxl_description.h"

#include <cstring>

#include "codecs/jxl/jxl_image_source.h"
#include "codecs/jxl/jxl_row_encoder.h"

namespace talvik {

namespace {

// A bare codestream starts FF 0A; a container with its signature box.
constexpr size_t kHeadBytes = 12;
constexpr uint8_t kCodestreamMark[] = {0xFF, 0x0A};
constexpr uint8_t kContainerMark[] = {0, 0, 0, 0x0C, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0A};
// What every reader takes (the codestream's level 5, the one libjxl writes
// by default): 262,144 pixels a side and 2^28 pixels.
constexpr uint64_t kMaxSide = uint64_t{1} << 18;
constexpr uint64_t kMaxPixels = uint64_t{1} << 28;
// What the encoder holds for each pixel besides the gathered samples: the
// picture in floats, several times over while it searches (some 125 bytes
// a pixel measured at the default effort, lossy and lossless alike: see the
// cost test).
constexpr uint64_t kEncoderPixelBytes = 192;

bool MatchesJxlHead(std::span<const uint8_t> head) {
  if (head.size() >= sizeof kCodestreamMark && std::memcmp(head.data(), kCodestreamMark, sizeof kCodestreamMark) == 0)
    return true;
  return head.size() >= sizeof kContainerMark && std::memcmp(head.data(), kContainerMark, sizeof kContainerMark) == 0;
}

std::unique_ptr<ImageSource> OpenJxlSource(Stream& stream) { return std::make_unique<JxlImageSource>(stream); }

std::unique_ptr<RowEncoder> CreateJxlEncoder(const EncodeSettings& settings) {
  return std::make_unique<JxlRowEncoder>(settings);
}

FormatDescription MakeJxlDescription() {
  FormatDescription d;
  d.name = "JPEG XL";
  d.extensions = {"jxl"};
  d.headBytes = kHeadBytes;
  d.matchesHead = MatchesJxlHead;
  d.openSource = OpenJxlSource;
  d.createEncoder = CreateJxlEncoder;
  d.fewestBytesPixelBytes = kEncoderPixelBytes;
  d.keepsAlpha = true;
  d.keepsDeepSamples = true;
  d.takes = EncoderSettingsTaken{.quality = true, .lossless = true, .effort = true,
                                 .effortMeaning = "JPEG XL: the encoder's effort 1 + N x 8/9 (default 7)"};
  d.limits.maxWidth = kMaxSide;
  d.limits.maxHeight = kMaxSide;
  d.limits.maxPixels = kMaxPixels;
  d.carries = MetadataKinds{.exif = true, .xmp = true, .icc = true};
  return d;
}

}  // namespace

const FormatDescription& JxlDescription() {
  static const FormatDescription description = MakeJxlDescription();
  return description;
}

}  // namespace talvik
