/*
 * Writes an animation in a fixed order: Start, AddFrame for each picture, then Finish. Frames
 * gather inside the library's encoder, while timestamp_ sums their durations; the output stream is
 * emptied at Start but receives its bytes only in Finish, once the file is assembled.
 */
#include "codecs/webp/webp_frame_encoder.h"

#include <stdexcept>

#include "codecs/webp/webp_row_encoder.h"
#include "codecs/webp/webp_status.h"
#include "imaging/row_source.h"
#include "imaging/size_limits.h"

namespace talvik {

namespace {

// Frees the pixel buffers the library attached to the picture, not the struct itself, so it suits
// a picture on the stack.
struct PictureRelease {
  void operator()(WebPPicture* picture) const { Webp().WebPPictureFree(picture); }
};

}  // namespace

WebpFrameEncoder::WebpFrameEncoder(const EncodeSettings& settings) : config_(WebpConfigFor(settings)) {}

WebpFrameEncoder::~WebpFrameEncoder() = default;

void WebpFrameEncoder::Start(uint32_t width, uint32_t height, uint32_t loopCount, Stream& out) {
  // A zero side is refused with the same error as one that is too long.
  if (width == 0 || height == 0 || width > kMaxWebpSide || height > kMaxWebpSide) RaiseImageTooLarge(width, height);
  WebPAnimEncoderOptions options;
  if (!Webp().AnimEncoderOptionsInit(&options)) RaiseWebpEncoderError(VP8_ENC_ERROR_INVALID_CONFIGURATION);
  options.anim_params.loop_count = static_cast<int>(loopCount);
  // Keeps the frames to the mode set in config_, instead of letting the library choose lossy or
  // lossless for each.
  options.allow_mixed = 0;
  encoder_.reset(Webp().AnimEncoderNew(static_cast<int>(width), static_cast<int>(height), &options));
  if (!encoder_) RaiseWebpEncoderError(VP8_ENC_ERROR_OUT_OF_MEMORY);
  width_ = width;
  height_ = height;
  timestamp_ = 0;
  out_ = &out;
  out.SetPosition(0);
  out.SetSize(0);
}

void WebpFrameEncoder::AddFrame(const uint8_t* rgba, uint32_t durationMs) {
  if (!encoder_) throw std::logic_error("WebP frame before the animation's start");
  WebPPicture picture;
  if (!Webp().PictureInit(&picture)) RaiseWebpEncoderError(VP8_ENC_ERROR_INVALID_CONFIGURATION);
  // Taken right after initialisation, so the buffers are released on each way out, including the
  // raises below.
  const std::unique_ptr<WebPPicture, PictureRelease> guard(&picture);
  picture.use_argb = 1;
  picture.width = static_cast<int>(width_);
  picture.height = static_cast<int>(height_);
  if (!Webp().WebPPictureImportRGBA(&picture, rgba, static_cast<int>(width_ * kRgbaChannels)))
    RaiseWebpEncoderError(picture.error_code);
  // The library wants each frame's start time, not its length. Durations of 100 and 50 give starts
  // of 0 and 100, and leave timestamp_ at 150 for Finish.
  if (!Webp().WebPAnimEncoderAdd(encoder_.get(), &picture, timestamp_, &config_)) RaiseWebpEncoderError(picture.error_code);
  timestamp_ += static_cast<int>(durationMs);
}

void WebpFrameEncoder::Finish() {
  if (!encoder_) throw std::logic_error("WebP animation finished before its start");
  // A null frame marks the end; its timestamp is what gives the last frame its duration.
  if (!Webp().WebPAnimEncoderAdd(encoder_.get(), nullptr, timestamp_, nullptr))
    RaiseWebpEncoderError(VP8_ENC_ERROR_BAD_WRITE);
  WebPData data;
  WebPDataInit(&data);
  if (!Webp().WebPAnimEncoderAssemble(encoder_.get(), &data)) RaiseWebpEncoderError(VP8_ENC_ERROR_BAD_WRITE);
  out_->WriteBuffer(data.bytes, data.size);
  Webp().DataClear(&data);
}

}  // namespace talvik
