#include "codecs/webp/webp_row_encoder.h"

#include <cstring>
#include <memory>
#include <stdexcept>

#include <webp/encode.h>

#include "codecs/webp/webp_metadata_mux.h"
#include "codecs/webp/webp_status.h"
#include "imaging/size_limits.h"

namespace talvik {

namespace {

// The library's methods run from 0 (fastest) to 6 (smallest files); 4 is its
// own default, and so is lossless level 6.
constexpr int kMaxMethod = 6;
constexpr int kDefaultMethod = 4;
constexpr int kDefaultLosslessLevel = 6;

struct PictureRelease {
  void operator()(WebPPicture* picture) const { WebPPictureFree(picture); }
};

struct WriterRelease {
  void operator()(WebPMemoryWriter* writer) const { WebPMemoryWriterClear(writer); }
};

int MethodForEffort(int effort) {
  if (effort == kFormatsOwnChoice) return kDefaultMethod;
  return (effort * kMaxMethod + kMaxEffort / 2) / kMaxEffort;
}

}  // namespace

WebPConfig WebpConfigFor(const EncodeSettings& settings) {
  WebPConfig config;
  if (!WebPConfigInit(&config)) RaiseWebpEncoderError(VP8_ENC_ERROR_INVALID_CONFIGURATION);
  if (settings.lossless) {
    // Lossless levels run 0 to 9 like the effort.
    const int level = settings.effort == kFormatsOwnChoice ? kDefaultLosslessLevel : settings.effort;
    if (!WebPConfigLosslessPreset(&config, level)) RaiseWebpEncoderError(VP8_ENC_ERROR_INVALID_CONFIGURATION);
  } else {
    config.quality = static_cast<float>(settings.quality);
    config.method = MethodForEffort(settings.effort);
  }
  if (!WebPValidateConfig(&config)) RaiseWebpEncoderError(VP8_ENC_ERROR_INVALID_CONFIGURATION);
  return config;
}


void WebpRowEncoder::Start(const EncoderInput& input, Stream& out) {
  if (!IsEncoderLayout(input.layout)) throw std::invalid_argument("WebP rows must be grey, RGB or RGBA bytes");
  if (input.layout.width == 0 || input.layout.height == 0 || input.layout.width > kMaxWebpSide ||
      input.layout.height > kMaxWebpSide)
    RaiseImageTooLarge(input.layout.width, input.layout.height);
  input_ = input.layout;
  channels_ = input.layout.channels == kRgbaChannels && !input.opaqueAlpha ? kRgbaChannels : kRgbChannels;
  CheckRasterSize(input_.width, input_.height, channels_);
  pixels_.assign(size_t{input_.width} * input_.height * channels_, 0);
  filled_ = 0;
  out_ = &out;
  out.SetPosition(0);
  out.SetSize(0);
}

// Grey rows are widened to RGB, and an opaque alpha channel is left out.
void WebpRowEncoder::WriteRow(const uint8_t* row) {
  if (filled_ + size_t{input_.width} * channels_ > pixels_.size()) throw std::logic_error("WebP row past the last row");
  uint8_t* to = pixels_.data() + filled_;
  if (input_.channels == channels_) {
    std::memcpy(to, row, input_.RowBytes());
  } else {
    for (uint32_t x = 0; x < input_.width; ++x, to += channels_, row += input_.channels)
      for (uint32_t c = 0; c < channels_; ++c) to[c] = row[input_.channels == kGreyChannels ? 0 : c];
  }
  filled_ += size_t{input_.width} * channels_;
}

std::vector<uint8_t> WebpRowEncoder::EncodePicture() {
  WebPConfig config = WebpConfigFor(settings_);
  WebPPicture picture;
  if (!WebPPictureInit(&picture)) RaiseWebpEncoderError(VP8_ENC_ERROR_INVALID_CONFIGURATION);
  const std::unique_ptr<WebPPicture, PictureRelease> pictureGuard(&picture);
  picture.use_argb = config.lossless;
  picture.width = static_cast<int>(input_.width);
  picture.height = static_cast<int>(input_.height);
  const int stride = static_cast<int>(input_.width * channels_);
  const int imported = channels_ == kRgbaChannels ? WebPPictureImportRGBA(&picture, pixels_.data(), stride)
                                                  : WebPPictureImportRGB(&picture, pixels_.data(), stride);
  if (!imported) RaiseWebpEncoderError(picture.error_code);
  std::vector<uint8_t>().swap(pixels_);

  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  const std::unique_ptr<WebPMemoryWriter, WriterRelease> writerGuard(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  if (!WebPEncode(&config, &picture)) RaiseWebpEncoderError(picture.error_code);
  return std::vector<uint8_t>(writer.mem, writer.mem + writer.size);
}

void WebpRowEncoder::Finish() {
  if (out_ == nullptr || filled_ != pixels_.size()) throw std::logic_error("WebP file finished before its last row");
  const std::vector<uint8_t> file = WithMetadataChunks(EncodePicture(), settings_);
  out_->WriteBuffer(file.data(), file.size());
}

}  // namespace talvik
