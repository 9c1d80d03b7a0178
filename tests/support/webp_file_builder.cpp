/*
 * Makes WebP test data in memory with libwebp. A generated RGBA picture can be encoded as a still
 * through the one-call encoders, or several pictures of one size can be passed to the animation
 * encoder. Pixels are tightly packed, so the row strides are width times 4, or width times 3 once
 * alpha is dropped.
 */
#include "tests/support/webp_file_builder.h"

#include <algorithm>
#include <stdexcept>

#include <webp/encode.h>
#include <webp/mux.h>

namespace talvik::testing {

namespace {

constexpr float kFixtureQuality = 80;
constexpr int kFrameMilliseconds = 100;

}  // namespace

std::vector<uint8_t> RgbaPicture(uint32_t width, uint32_t height, bool alpha) {
  std::vector<uint8_t> rgba;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const bool square = (x / 8 + y / 8) % 2 == 0;
      // The max keeps a picture one pixel wide from dividing by zero. With width 5, x = 2 gives 2
      // * 255 / 4 = 127, and the last column reaches 255.
      rgba.push_back(static_cast<uint8_t>(x * 255 / std::max<uint32_t>(width - 1, 1)));
      rgba.push_back(static_cast<uint8_t>(square ? 200 : 40));
      rgba.push_back(static_cast<uint8_t>(y * 255 / std::max<uint32_t>(height - 1, 1)));
      rgba.push_back(alpha ? static_cast<uint8_t>(255 - x * 255 / std::max<uint32_t>(width - 1, 1)) : 255);
    }
  return rgba;
}

WebpBytes StillWebp(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height, WebpKind kind, bool alpha) {
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  uint8_t* output = nullptr;
  size_t size = 0;
  if (!alpha) {
    std::vector<uint8_t> rgb;
    for (size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), rgba.begin() + i, rgba.begin() + i + 3);
    size = kind == WebpKind::Lossy ? WebPEncodeRGB(rgb.data(), w, h, w * 3, kFixtureQuality, &output)
                                   : WebPEncodeLosslessRGB(rgb.data(), w, h, w * 3, &output);
  } else {
    // The one-call lossless encoder may change colours under fully transparent pixels, so only
    // visible pixels can be compared exactly.
    size = kind == WebpKind::Lossy ? WebPEncodeRGBA(rgba.data(), w, h, w * 4, kFixtureQuality, &output)
                                   : WebPEncodeLosslessRGBA(rgba.data(), w, h, w * 4, &output);
  }
  // These encoders report failure only by a size of zero.
  if (size == 0) throw std::runtime_error("the library could not encode the fixture");
  WebpBytes file(output, output + size);
  WebPFree(output);
  return file;
}

WebpBytes AnimatedWebp(const std::vector<std::vector<uint8_t>>& frames, uint32_t width, uint32_t height) {
  WebPAnimEncoderOptions options;
  WebPAnimEncoderOptionsInit(&options);
  WebPAnimEncoder* encoder = WebPAnimEncoderNew(static_cast<int>(width), static_cast<int>(height), &options);
  WebPConfig config;
  WebPConfigInit(&config);
  config.lossless = 1;
  // Without exact, the encoder may rewrite the colours under alpha 0.
  config.exact = 1;
  int timestamp = 0;
  for (const std::vector<uint8_t>& frame : frames) {
    WebPPicture picture;
    WebPPictureInit(&picture);
    picture.use_argb = 1;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    WebPPictureImportRGBA(&picture, frame.data(), static_cast<int>(width * 4));
    WebPAnimEncoderAdd(encoder, &picture, timestamp, &config);
    WebPPictureFree(&picture);
    timestamp += kFrameMilliseconds;
  }
  // The null frame ends the sequence and gives the last frame its duration: three frames start at
  // 0, 100 and 200, and this call passes 300.
  WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
  WebPData data;
  WebPDataInit(&data);
  if (!WebPAnimEncoderAssemble(encoder, &data)) throw std::runtime_error("the library could not encode the animation");
  WebpBytes file(data.bytes, data.bytes + data.size);
  WebPDataClear(&data);
  WebPAnimEncoderDelete(encoder);
  return file;
}

}  // namespace talvik::testing
