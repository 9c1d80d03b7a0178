// The animated GIF writer: each frame given 256 colours or fewer of its own
// (gif_palette.h) and written as it comes, the whole screen, with its delay
// and cleared before the next (so its transparent pixels show nothing of
// the frame before); the loop count in a NETSCAPE2.0 block. Holds one frame.
#pragma once

#include <memory>
#include <vector>

#include "codecs/gif/gif_writer.h"
#include "imaging/encode_settings.h"
#include "imaging/frame_source.h"

namespace talvik {

class GifFrameEncoder : public FrameEncoder {
public:
  explicit GifFrameEncoder(const EncodeSettings& settings) : speed_(SpeedForEffort(settings.effort)) {}

  // Raises "Image too large (W x H)" for a side past GIF's 65,535.
  void Start(uint32_t width, uint32_t height, uint32_t loopCount, Stream& out) override;
  // Raises "GIF error: ..." or "GIF encoder error: ...". Times are kept to
  // the hundredth of a second GIF counts in.
  void AddFrame(const uint8_t* rgba, uint32_t durationMs) override;
  void Finish() override;

private:
  int speed_;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  std::unique_ptr<GifWriter> writer_;
  std::vector<uint8_t> frame_;
};

}  // namespace talvik
