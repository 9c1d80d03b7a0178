#include "codecs/gif/gif_description.h"

#include <cstring>

#include "codecs/gif/gif_frames.h"
#include "codecs/gif/gif_row_decoder.h"
#if TALVIK_WITH_GIF_WRITER
#include "codecs/gif/gif_frame_encoder.h"
#include "codecs/gif/gif_row_encoder.h"
#endif

namespace talvik {

namespace {

// "GIF87a" or "GIF89a".
constexpr size_t kHeadBytes = 6;
// Also the length of the "GIF" signature before it.
constexpr size_t kVersionOffset = 3;
// The screen's and the frames' sides are 16-bit fields.
constexpr uint64_t kMaxSide = 0xFFFF;

bool MatchesGifHead(std::span<const uint8_t> head) {
  // The size test comes first, so the comparisons never read past a short head.
  if (head.size() < kHeadBytes || std::memcmp(head.data(), "GIF", kVersionOffset) != 0) return false;
  const char* version = reinterpret_cast<const char*>(head.data() + kVersionOffset);
  return std::memcmp(version, "87a", 3) == 0 || std::memcmp(version, "89a", 3) == 0;
}

std::unique_ptr<ImageSource> OpenGifSource(Stream& stream) { return std::make_unique<GifRowDecoder>(stream); }

std::unique_ptr<FrameSource> OpenGifFrames(Stream& stream) { return std::make_unique<GifFrames>(stream); }

#if TALVIK_WITH_GIF_WRITER
std::unique_ptr<RowEncoder> CreateGifEncoder(const EncodeSettings& settings) {
  return std::make_unique<GifRowEncoder>(settings);
}

std::unique_ptr<FrameEncoder> CreateGifFrameEncoder(const EncodeSettings& settings) {
  return std::make_unique<GifFrameEncoder>(settings);
}

// The encoder's gathered picture (4 bytes a pixel) and indices (1), and
// what libimagequant holds besides while it works: the picture in floats
// (16 bytes a pixel, for pictures of up to 4 million pixels) and its maps
// of edges and noise (measured: some 30 bytes a pixel in all, see the cost
// test).
constexpr uint64_t kEncoderPixelBytes = 32;
#endif

FormatDescription MakeGifDescription() {
  FormatDescription d;
  d.name = "GIF";
  d.extensions = {"gif"};
  d.headBytes = kHeadBytes;
  d.matchesHead = MatchesGifHead;
  d.openSource = OpenGifSource;
  d.openFrames = OpenGifFrames;
  d.keepsAlpha = true;
#if TALVIK_WITH_GIF_WRITER
  d.createEncoder = CreateGifEncoder;
  d.createFrameEncoder = CreateGifFrameEncoder;
  d.fewestBytesPixelBytes = kEncoderPixelBytes;
  d.takes = EncoderSettingsTaken{.effort = true,
                                 .effortMeaning = "GIF: the palette search's speed 10 - N (default 4)"};
#endif
  d.limits.maxWidth = kMaxSide;
  d.limits.maxHeight = kMaxSide;
  d.carries = MetadataKinds{.comment = true};
  return d;
}

}  // namespace

const FormatDescription& GifDescription() {
  static const FormatDescription description = MakeGifDescription();
  return description;
}

}  // namespace talvik
