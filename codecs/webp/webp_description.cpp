/*
 * Ties the WebP reader and writers to the generic format interface. One FormatDescription carries
 * a head test, factory functions and the limits and abilities of the format, so callers can pick
 * and drive the codec without naming its classes.
 */
#include "codecs/webp/webp_description.h"

#include <cstring>

#include "codecs/webp/webp_frame_encoder.h"
#include "codecs/webp/webp_frames.h"
#include "codecs/webp/webp_row_encoder.h"
#include "codecs/webp/webp_source.h"

namespace talvik {

namespace {

// "RIFF", four bytes of size, "WEBP".
constexpr size_t kHeadBytes = 12;
constexpr size_t kFormTypeOffset = 8;

// The length is tested first, so a short head is refused before any byte is compared. Bytes 4 to 7
// hold the size, which differs from file to file, and are left out of the match.
bool MatchesWebpHead(std::span<const uint8_t> head) {
  return head.size() >= kHeadBytes && std::memcmp(head.data(), "RIFF", 4) == 0 &&
         std::memcmp(head.data() + kFormTypeOffset, "WEBP", 4) == 0;
}

std::unique_ptr<RowEncoder> CreateWebpEncoder(const EncodeSettings& settings) {
  return std::make_unique<WebpRowEncoder>(settings);
}

std::unique_ptr<FrameSource> OpenWebpFrames(Stream& stream) { return std::make_unique<WebpFrames>(stream); }

std::unique_ptr<FrameEncoder> CreateWebpFrameEncoder(const EncodeSettings& settings) {
  return std::make_unique<WebpFrameEncoder>(settings);
}

FormatDescription MakeWebpDescription() {
  FormatDescription d;
  d.name = "WebP";
  d.extensions = {"webp"};
  // The same 12 bytes that MatchesWebpHead demands; asking for fewer would make every file fail
  // the test.
  d.headBytes = kHeadBytes;
  d.matchesHead = MatchesWebpHead;
  d.openSource = OpenWebpSource;
  // The library shrinks to any size while decoding; callers that choose
  // from a list of scales may take these.
  d.shrinkDenominators = {1, 2, 4, 8};
  d.createEncoder = CreateWebpEncoder;
  d.openFrames = OpenWebpFrames;
  d.createFrameEncoder = CreateWebpFrameEncoder;
  d.takes = EncoderSettingsTaken{.quality = true, .lossless = true, .effort = true,
                                 .effortMeaning = "WebP: the encoder's method 0 to 6 (N x 6/9, default 4);\n"
                                                  "lossless WebP: its level N (default 6)"};
  d.keepsAlpha = true;
  d.limits.maxWidth = kMaxWebpSide;
  d.limits.maxHeight = kMaxWebpSide;
  d.carries = MetadataKinds{.exif = true, .xmp = true, .icc = true};
  return d;
}

}  // namespace

// Built on the first call and kept for the rest of the run, so callers may hold the reference.
// Initialisation of a local static is thread-safe.
const FormatDescription& WebpDescription() {
  static const FormatDescription description = MakeWebpDescription();
  return description;
}

}  // namespace talvik
