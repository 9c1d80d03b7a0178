// The first frame of an animated WebP file, as the library's animation
// decoder composes it on the canvas (transparent where the frame does not
// cover it). The file is read whole and decoded when the first row is
// asked for; the decoder holds the canvas twice (and a lossless frame's
// pixels besides), which the raster limit bounds, and the canvas may be
// only as large as the file's bytes can fill.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "codecs/webp/webp_api.h"

#include "codecs/webp/webp_container.h"
#include "imaging/image_source.h"
#include "imaging/stream.h"

namespace talvik {

class WebpAnimationSource : public ImageSource {
public:
  // The stream, positioned at the file's start, must outlive the source.
  // Raises "Image too large (W x H)" for a canvas past the raster limit,
  // "Image too large for its file (...)" for one past what the file fills.
  WebpAnimationSource(Stream& stream, const WebpContainer& container);
  ~WebpAnimationSource() override;
  WebpAnimationSource(const WebpAnimationSource&) = delete;
  WebpAnimationSource& operator=(const WebpAnimationSource&) = delete;

  uint32_t StoredWidth() const override { return layout_.width; }
  uint32_t StoredHeight() const override { return layout_.height; }
  const RowLayout& Layout() const override { return layout_; }
  void ReadRow(uint8_t* row) override;
  // The file, the two canvases and a lossless first frame's pixels.
  uint64_t HeldBytes() const override;
  bool MayHoldFrames() const override { return true; }

private:
  struct DecoderRelease {
    void operator()(WebPAnimDecoder* decoder) const { Webp().WebPAnimDecoderDelete(decoder); }
  };

  void DecodeFirstFrame();

  Stream& stream_;
  int64_t start_;
  uint64_t fileBytes_;
  uint64_t frameBytes_;
  RowLayout layout_;
  // The decoder reads the file's bytes in place: they live as long.
  std::vector<uint8_t> file_;
  std::unique_ptr<WebPAnimDecoder, DecoderRelease> decoder_;
  const uint8_t* canvas_ = nullptr;
  uint32_t rowsRead_ = 0;
};

}  // namespace talvik
