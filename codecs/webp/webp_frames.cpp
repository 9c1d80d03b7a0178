/*
 * The constructor reads the rest of the stream into file_, checks the raster size and opens the
 * animation decoder over those bytes. The decoder reads from file_ without copying it, so file_ is
 * declared first and destroyed last. NextFrame then walks forward one frame a call, and a call
 * past the last frame raises a bitstream error.
 */
#include "codecs/webp/webp_frames.h"

#include <algorithm>

#include "codecs/webp/webp_status.h"
#include "imaging/row_source.h"
#include "imaging/size_limits.h"

namespace talvik {

namespace {

constexpr uint64_t kCanvasPixelBytes = 2 * kRgbaChannels;

}  // namespace

WebpFrames::WebpFrames(Stream& stream) {
  file_.resize(static_cast<size_t>(stream.Remaining()));
  stream.ReadBuffer(file_.data(), file_.size());
  WebPAnimDecoderOptions options;
  if (!Webp().AnimDecoderOptionsInit(&options)) RaiseWebpError(VP8_STATUS_INVALID_PARAM);
  options.color_mode = MODE_RGBA;
  options.use_threads = 0;
  // The canvas's size is checked before the decoder allocates it.
  WebPBitstreamFeatures features;
  if (Webp().GetFeatures(file_.data(), file_.size(), &features) != VP8_STATUS_OK) RaiseWebpError(VP8_STATUS_BITSTREAM_ERROR);
  CheckRasterSize(features.width, features.height, kCanvasPixelBytes);
  const WebPData data{file_.data(), file_.size()};
  decoder_.reset(Webp().AnimDecoderNew(&data, &options));
  if (!decoder_) RaiseWebpError(VP8_STATUS_BITSTREAM_ERROR);
  WebPAnimInfo info;
  if (!Webp().WebPAnimDecoderGetInfo(decoder_.get(), &info) || info.frame_count == 0) RaiseWebpError(VP8_STATUS_BITSTREAM_ERROR);
  width_ = info.canvas_width;
  height_ = info.canvas_height;
  frameCount_ = info.frame_count;
  loopCount_ = info.loop_count;
}

WebpFrames::~WebpFrames() = default;

const uint8_t* WebpFrames::NextFrame(uint32_t& durationMs) {
  uint8_t* canvas = nullptr;
  int timestamp = 0;
  if (!Webp().WebPAnimDecoderHasMoreFrames(decoder_.get()) || !Webp().WebPAnimDecoderGetNext(decoder_.get(), &canvas, &timestamp))
    RaiseWebpError(VP8_STATUS_BITSTREAM_ERROR);
  // The library gives the time at which a frame ends, counted from the start: ends of 100 and 250
  // ms give durations of 100 and 150. A timestamp that runs backwards gives 0 instead of wrapping
  // to a huge unsigned value.
  durationMs = static_cast<uint32_t>(std::max(timestamp - lastTimestamp_, 0));
  lastTimestamp_ = timestamp;
  return canvas;
}

}  // namespace talvik
