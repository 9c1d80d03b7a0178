// Every frame of a GIF file, composed on its logical screen as viewers
// show them: each frame drawn over what the one before left (its
// transparent index shows what lies below), then disposed of as its
// graphic control says: left, cleared to transparency, or the screen put
// back as it was before it. The file is walked once first (its pixel data
// skipped, not decoded) to count the frames; then each frame is decoded a
// line at a time onto the screen, which is held as RGBA, and once more for
// a frame that puts it back.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "codecs/gif/gif_file.h"
#include "codecs/gif/gif_first_frame.h"
#include "imaging/frame_source.h"

namespace talvik {

class GifFrames : public FrameSource {
public:
  // From the stream's position, which must be the file's start; the stream
  // must outlive this. Raises what GifRowDecoder raises.
  explicit GifFrames(Stream& stream);
  ~GifFrames() override;

  uint32_t Width() const override { return width_; }
  uint32_t Height() const override { return height_; }
  uint32_t FrameCount() const override { return frameCount_; }
  uint32_t LoopCount() const override { return loopCount_; }
  const uint8_t* NextFrame(uint32_t& durationMs) override;

private:
  void CountFrames(Stream& stream);
  void DrawFrame(const GifFirstFrame& frame);
  void Dispose();

  std::unique_ptr<GifFile> file_;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  uint32_t frameCount_ = 0;
  uint32_t loopCount_ = 1;
  std::vector<uint8_t> canvas_;
  std::vector<uint8_t> before_;  // the screen before a frame that puts it back
  std::vector<uint8_t> line_;
  // The frame drawn last, to dispose of before the next.
  GifFirstFrame last_;
  bool drawn_ = false;
};

}  // namespace talvik
