// Every frame of an animated WebP file, as the library's animation decoder
// composes them on the canvas. The file is read whole; the decoder holds
// the canvas twice (and a lossless frame's pixels), which the raster limit
// bounds.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "codecs/webp/webp_api.h"

#include "imaging/frame_source.h"
#include "imaging/stream.h"

namespace talvik {

class WebpFrames : public FrameSource {
public:
  // From the stream's position at the file's start; raises the library's
  // reason and "Image too large (W x H)".
  explicit WebpFrames(Stream& stream);
  ~WebpFrames() override;

  uint32_t Width() const override { return width_; }
  uint32_t Height() const override { return height_; }
  uint32_t FrameCount() const override { return frameCount_; }
  uint32_t LoopCount() const override { return loopCount_; }
  const uint8_t* NextFrame(uint32_t& durationMs) override;

private:
  struct DecoderRelease {
    void operator()(WebPAnimDecoder* decoder) const { Webp().WebPAnimDecoderDelete(decoder); }
  };

  std::vector<uint8_t> file_;
  std::unique_ptr<WebPAnimDecoder, DecoderRelease> decoder_;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  uint32_t frameCount_ = 0;
  uint32_t loopCount_ = 0;
  int lastTimestamp_ = 0;
};

}  // namespace talvik
