/*
 * Serves the first composed canvas of an animated WebP one row at a time. Construction only checks
 * sizes and fixes the row layout, so the costly work waits for the first ReadRow, which has
 * DecodeFirstFrame load the file and point canvas_ at the decoder's pixels. Later calls copy from
 * there, counted by rowsRead_, so rows come strictly top to bottom and once each.
 */
#include "codecs/webp/webp_animation_source.h"

#include <cstring>
#include <stdexcept>

#include "codecs/webp/webp_status.h"
#include "imaging/size_limits.h"

namespace talvik {

namespace {

// The decoder keeps the canvas it shows and the one before, in RGBA.
constexpr uint64_t kCanvasPixelBytes = 2 * kRgbaChannels;

}  // namespace

WebpAnimationSource::WebpAnimationSource(Stream& stream, const WebpContainer& container)
    : stream_(stream),
      start_(stream.Position()),
      fileBytes_(static_cast<uint64_t>(stream.Remaining())),
      frameBytes_(container.frameLossless ? uint64_t{container.frameWidth} * container.frameHeight * kRgbaChannels
                                          : 0) {
  if (container.width == 0 || container.height == 0) RaiseWebpError(VP8_STATUS_BITSTREAM_ERROR);
  CheckRasterSize(container.width, container.height, kCanvasPixelBytes);
  CheckHeldPixels(container.width, container.height, fileBytes_);
  layout_ = RowLayout{container.width, container.height, kRgbaChannels, 1};
}

// Widening to 64 bits comes before the multiplication, so large sides cannot wrap. A 1000 x 500
// canvas counts 4,000,000 bytes, to which the file and any lossless frame are added.
uint64_t WebpAnimationSource::HeldBytes() const {
  return fileBytes_ + uint64_t{layout_.width} * layout_.height * kCanvasPixelBytes + frameBytes_;
}

WebpAnimationSource::~WebpAnimationSource() = default;

void WebpAnimationSource::DecodeFirstFrame() {
  stream_.SetPosition(start_);
  file_.resize(static_cast<size_t>(stream_.Remaining()));
  stream_.ReadBuffer(file_.data(), file_.size());
  WebPAnimDecoderOptions options;
  if (!Webp().AnimDecoderOptionsInit(&options)) RaiseWebpError(VP8_STATUS_INVALID_PARAM);
  options.color_mode = MODE_RGBA;
  options.use_threads = 0;
  const WebPData data{file_.data(), file_.size()};
  decoder_.reset(Webp().AnimDecoderNew(&data, &options));
  if (!decoder_) RaiseWebpError(VP8_STATUS_BITSTREAM_ERROR);
  WebPAnimInfo info;
  // ReadRow computes its offsets from layout_, so a canvas of another size would make it read the
  // wrong bytes or run past the end.
  if (!Webp().WebPAnimDecoderGetInfo(decoder_.get(), &info) || info.canvas_width != layout_.width ||
      info.canvas_height != layout_.height)
    RaiseWebpError(VP8_STATUS_BITSTREAM_ERROR);
  uint8_t* canvas = nullptr;
  int timestamp = 0;
  if (!Webp().WebPAnimDecoderHasMoreFrames(decoder_.get()) || !Webp().WebPAnimDecoderGetNext(decoder_.get(), &canvas, &timestamp))
    RaiseWebpError(VP8_STATUS_BITSTREAM_ERROR);
  // The pixels belong to the decoder and hold until it is advanced, reset or deleted; nothing here
  // asks for a second frame. Being set last, canvas_ stays null after a failure, and the next
  // ReadRow decodes afresh.
  canvas_ = canvas;
}

void WebpAnimationSource::ReadRow(uint8_t* row) {
  if (rowsRead_ >= layout_.height) throw std::logic_error("WebP row read past the last row");
  if (canvas_ == nullptr) DecodeFirstFrame();
  std::memcpy(row, canvas_ + size_t{rowsRead_} * layout_.RowBytes(), layout_.RowBytes());
  ++rowsRead_;
}

}  // namespace talvik
