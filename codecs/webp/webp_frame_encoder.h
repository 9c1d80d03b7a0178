// The animated WebP writer: each frame encoded as it is given (lossy at the
// quality, or lossless), by the library's animation encoder, which keeps
// the frames it has encoded and a canvas or two; the loop count and each
// frame's time are kept.
#pragma once

#include <cstdint>
#include <memory>

#include "codecs/webp/webp_api.h"

#include "imaging/encode_settings.h"
#include "imaging/frame_source.h"

namespace talvik {

class WebpFrameEncoder : public FrameEncoder {
public:
  explicit WebpFrameEncoder(const EncodeSettings& settings);
  ~WebpFrameEncoder() override;

  // Raises "Image too large (W x H)" for a side past WebP's.
  void Start(uint32_t width, uint32_t height, uint32_t loopCount, Stream& out) override;
  // Raises "WebP encoder error: <the library's reason>".
  void AddFrame(const uint8_t* rgba, uint32_t durationMs) override;
  void Finish() override;

private:
  struct EncoderRelease {
    void operator()(WebPAnimEncoder* encoder) const { Webp().WebPAnimEncoderDelete(encoder); }
  };

  WebPConfig config_;
  std::unique_ptr<WebPAnimEncoder, EncoderRelease> encoder_;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  int timestamp_ = 0;
  Stream* out_ = nullptr;
};

}  // namespace talvik
