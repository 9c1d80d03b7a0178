/*
 * Turns a gathered picture into a WebP file: the settings become a library configuration, the
 * pixels are imported into the library's own picture, and the encoder writes to a memory buffer.
 * That buffer passes through WithMetadataChunks before a single write to the output stream, so
 * nothing reaches the stream when encoding fails.
 */
#include "codecs/webp/webp_row_encoder.h"

#include <memory>

#include "codecs/webp/webp_api.h"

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
  void operator()(WebPPicture* picture) const { Webp().WebPPictureFree(picture); }
};

struct WriterRelease {
  void operator()(WebPMemoryWriter* writer) const { Webp().WebPMemoryWriterClear(writer); }
};

// Scales the effort to the method range, rounding to the nearest by adding half the divisor first:
// with efforts up to 9, effort 5 gives (30 + 4) / 9 = 3 and effort 9 gives 58 / 9 = 6.
int MethodForEffort(int effort) {
  if (effort == kFormatsOwnChoice) return kDefaultMethod;
  return (effort * kMaxMethod + kMaxEffort / 2) / kMaxEffort;
}

}  // namespace

WebPConfig WebpConfigFor(const EncodeSettings& settings) {
  WebPConfig config;
  if (!Webp().ConfigInit(&config)) RaiseWebpEncoderError(VP8_ENC_ERROR_INVALID_CONFIGURATION);
  if (settings.lossless) {
    // Lossless levels run 0 to 9 like the effort.
    const int level = settings.effort == kFormatsOwnChoice ? kDefaultLosslessLevel : settings.effort;
    // The preset also switches the configuration to lossless, which Encode reads back from
    // config.lossless.
    if (!Webp().WebPConfigLosslessPreset(&config, level)) RaiseWebpEncoderError(VP8_ENC_ERROR_INVALID_CONFIGURATION);
  } else {
    config.quality = static_cast<float>(settings.quality);
    config.method = MethodForEffort(settings.effort);
  }
  if (!Webp().WebPValidateConfig(&config)) RaiseWebpEncoderError(VP8_ENC_ERROR_INVALID_CONFIGURATION);
  return config;
}

uint32_t WebpRowEncoder::PictureChannels(const EncoderInput& input) const {
  return input.layout.channels == kRgbaChannels && !input.opaqueAlpha ? kRgbaChannels : kRgbChannels;
}

void WebpRowEncoder::CheckPicture(const RowLayout& picture) const {
  if (picture.width == 0 || picture.height == 0 || picture.width > kMaxWebpSide || picture.height > kMaxWebpSide)
    RaiseImageTooLarge(picture.width, picture.height);
}

void WebpRowEncoder::Encode(std::vector<uint8_t>& pixels, const RowLayout& picture, Stream& out) {
  WebPConfig config = WebpConfigFor(settings_);
  WebPPicture webp;
  if (!Webp().PictureInit(&webp)) RaiseWebpEncoderError(VP8_ENC_ERROR_INVALID_CONFIGURATION);
  // Declared after the picture, so it frees the picture's memory before webp goes out of scope,
  // also when a later step raises.
  const std::unique_ptr<WebPPicture, PictureRelease> pictureGuard(&webp);
  // Must be set before the import, which converts the pixels to ARGB or to YUV according to this
  // flag.
  webp.use_argb = config.lossless;
  webp.width = static_cast<int>(picture.width);
  webp.height = static_cast<int>(picture.height);
  const int stride = static_cast<int>(picture.RowBytes());
  const int imported = picture.channels == kRgbaChannels ? Webp().WebPPictureImportRGBA(&webp, pixels.data(), stride)
                                                         : Webp().WebPPictureImportRGB(&webp, pixels.data(), stride);
  if (!imported) RaiseWebpEncoderError(webp.error_code);
  // The library now has its own copy. Swapping with an empty vector gives the memory back before
  // the encoder needs its own, where clear() would keep the capacity.
  std::vector<uint8_t>().swap(pixels);

  WebPMemoryWriter writer;
  Webp().WebPMemoryWriterInit(&writer);
  const std::unique_ptr<WebPMemoryWriter, WriterRelease> writerGuard(&writer);
  webp.writer = Webp().WebPMemoryWrite;
  webp.custom_ptr = &writer;
  if (!Webp().WebPEncode(&config, &webp)) RaiseWebpEncoderError(webp.error_code);
  const std::vector<uint8_t> file =
      WithMetadataChunks(std::vector<uint8_t>(writer.mem, writer.mem + writer.size), settings_);
  out.WriteBuffer(file.data(), file.size());
}

}  // namespace talvik
