/*
 * Writes an animation in three steps: Start empties the stream and puts the screen descriptor and
 * loop count, AddFrame quantises and writes one full-screen picture at a time, and Finish closes
 * the writer. The size given to Start fixes how many bytes each AddFrame reads. Calling either of
 * the others before Start raises a logic_error.
 */
#include "codecs/gif/gif_frame_encoder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "codecs/gif/gif_palette.h"
#include "imaging/row_source.h"
#include "imaging/size_limits.h"

namespace talvik {

namespace {

constexpr uint32_t kMillisecondsPerDelay = 10;
constexpr uint32_t kMostRepeats = 0xFFFF;
constexpr int kApplicationBytes = 11;

// Plays of 0 (for ever) or more than one as a NETSCAPE2.0 block of the
// repeats after the first; a single play needs none.
void PutLoopCount(const GifWriter& writer, uint32_t plays) {
  if (plays == 1) return;
  // Three plays are stored as 2 repeats, bytes 1, 2, 0; 300 plays as 299, low byte first: 1, 0x2B,
  // 0x01.
  const uint32_t repeats = plays == 0 ? 0 : std::min(plays - 1, kMostRepeats);
  const GifByteType loop[] = {1, static_cast<GifByteType>(repeats & 0xFF), static_cast<GifByteType>(repeats >> 8)};
  writer.Check(Gif().EGifPutExtensionLeader(writer.gif, APPLICATION_EXT_FUNC_CODE));
  writer.Check(Gif().EGifPutExtensionBlock(writer.gif, kApplicationBytes, "NETSCAPE2.0"));
  writer.Check(Gif().EGifPutExtensionBlock(writer.gif, sizeof loop, loop));
  writer.Check(Gif().EGifPutExtensionTrailer(writer.gif));
}

}  // namespace

void GifFrameEncoder::Start(uint32_t width, uint32_t height, uint32_t loopCount, Stream& out) {
  // Checked before the stream is touched, so a refused size leaves its contents alone.
  if (width == 0 || height == 0 || width > kMaxGifSide || height > kMaxGifSide) RaiseImageTooLarge(width, height);
  width_ = width;
  height_ = height;
  out.SetPosition(0);
  out.SetSize(0);
  writer_ = std::make_unique<GifWriter>(out);
  writer_->Check(Gif().EGifPutScreenDesc(writer_->gif, static_cast<int>(width), static_cast<int>(height),
                                   kGifColourResolution, 0, nullptr));
  PutLoopCount(*writer_, loopCount);
}

void GifFrameEncoder::AddFrame(const uint8_t* rgba, uint32_t durationMs) {
  if (!writer_) throw std::logic_error("GIF frame before the animation's start");
  // Copied because QuantisePicture changes its pixels in place and the caller's are const.
  frame_.assign(rgba, rgba + size_t{width_} * height_ * kRgbaChannels);
  GifPalette palette = QuantisePicture(frame_, width_, height_, speed_);
  // Rounds to the nearest hundredth: 44 ms gives 4, 45 ms gives 5.
  const auto delay = static_cast<int>((durationMs + kMillisecondsPerDelay / 2) / kMillisecondsPerDelay);
  PutGifImage(*writer_, palette, width_, height_, true, delay, DISPOSE_BACKGROUND, true);
}

void GifFrameEncoder::Finish() {
  if (!writer_) throw std::logic_error("GIF animation finished before its start");
  writer_->Close();
}

}  // namespace talvik
