#include "codecs/webp/webp_row_decoder.h"

#include <cstring>
#include <stdexcept>

#include "codecs/webp/webp_status.h"
#include "imaging/size_limits.h"

namespace talvik {

namespace {

// The file is handed to the library in blocks of this size.
constexpr size_t kReadBlockBytes = size_t{64} << 10;
// A lossless image is decoded whole into 32-bit pixels inside the library,
// and the output picture has up to four bytes a pixel.
constexpr uint64_t kLibraryPixelBytes = 4;

uint64_t DivideRoundingUp(uint64_t a, uint64_t b) { return (a + b - 1) / b; }

}  // namespace

WebpRowDecoder::WebpRowDecoder(Stream& stream, const WebpContainer& container)
    : stream_(stream),
      start_(stream.Position()),
      storedWidth_(container.width),
      storedHeight_(container.height),
      fileBytes_(static_cast<uint64_t>(stream.Remaining())),
      lossless_(container.lossless) {
  if (storedWidth_ == 0 || storedHeight_ == 0) RaiseWebpError(VP8_STATUS_BITSTREAM_ERROR);
  CheckRasterSize(storedWidth_, storedHeight_, kLibraryPixelBytes);
  // The library holds a lossless picture whole, whatever size it shrinks to.
  if (lossless_) CheckHeldPixels(storedWidth_, storedHeight_, fileBytes_);
  layout_ = RowLayout{storedWidth_, storedHeight_, container.alpha ? kRgbaChannels : kRgbChannels, 1};
  if (!Webp().InitDecoderConfig(&config_)) RaiseWebpError(VP8_STATUS_INVALID_PARAM);
}

// The library hands a finished picture over into the configuration's
// output buffer, which outlives the decoder: both are released.
WebpRowDecoder::~WebpRowDecoder() {
  decoder_.reset();
  Webp().WebPFreeDecBuffer(&config_.output);
}

void WebpRowDecoder::ShrinkWhileDecoding(uint64_t minWidth, uint64_t minHeight) {
  if (decoder_) throw std::logic_error("WebP scale chosen after the first row");
  // The side that needs the larger share decides; the other follows the
  // stored aspect, rounded up.
  uint64_t width = storedWidth_;
  uint64_t height = storedHeight_;
  if (minWidth * storedHeight_ >= minHeight * storedWidth_) {
    width = std::max<uint64_t>(minWidth, 1);
    height = DivideRoundingUp(width * storedHeight_, storedWidth_);
  } else {
    height = std::max<uint64_t>(minHeight, 1);
    width = DivideRoundingUp(height * storedWidth_, storedHeight_);
  }
  if (width >= storedWidth_ || height >= storedHeight_) {
    width = storedWidth_;
    height = storedHeight_;
  }
  layout_.width = static_cast<uint32_t>(width);
  layout_.height = static_cast<uint32_t>(height);
}

uint64_t WebpRowDecoder::HeldBytes() const {
  const uint64_t output = uint64_t{layout_.width} * layout_.height * layout_.channels;
  const uint64_t whole = lossless_ ? uint64_t{storedWidth_} * storedHeight_ * kLibraryPixelBytes : 0;
  return output + whole + fileBytes_;
}

// The output picture is held at the size chosen by now.
void WebpRowDecoder::Start() {
  CheckHeldPixels(layout_.width, layout_.height, fileBytes_);
  config_.output.colorspace = layout_.channels == kRgbaChannels ? MODE_RGBA : MODE_RGB;
  if (layout_.width != storedWidth_ || layout_.height != storedHeight_) {
    config_.options.use_scaling = 1;
    config_.options.scaled_width = static_cast<int>(layout_.width);
    config_.options.scaled_height = static_cast<int>(layout_.height);
  }
  decoder_.reset(Webp().WebPIDecode(nullptr, 0, &config_));
  if (!decoder_) RaiseWebpError(VP8_STATUS_OUT_OF_MEMORY);
  block_.resize(kReadBlockBytes);
  stream_.SetPosition(start_);
}

// Hands the library blocks of the file until it has decoded row y.
void WebpRowDecoder::DecodeThroughRow(uint32_t y) {
  while (rowsDecoded_ <= y) {
    if (finished_) RaiseWebpError(VP8_STATUS_BITSTREAM_ERROR);
    const size_t read = stream_.Read(block_.data(), block_.size());
    if (read == 0) RaiseWebpError(VP8_STATUS_NOT_ENOUGH_DATA);
    const VP8StatusCode status = Webp().WebPIAppend(decoder_.get(), block_.data(), read);
    if (status == VP8_STATUS_OK)
      finished_ = true;
    else if (status != VP8_STATUS_SUSPENDED)
      RaiseWebpError(status);
    int lastY = 0;
    int width = 0;
    int height = 0;
    if (Webp().WebPIDecGetRGB(decoder_.get(), &lastY, &width, &height, nullptr) != nullptr) {
      if (static_cast<uint32_t>(width) != layout_.width || static_cast<uint32_t>(height) != layout_.height)
        RaiseWebpError(VP8_STATUS_BITSTREAM_ERROR);
      rowsDecoded_ = static_cast<uint32_t>(lastY);
    }
  }
}

void WebpRowDecoder::ReadRow(uint8_t* row) {
  if (rowsRead_ >= layout_.height) throw std::logic_error("WebP row read past the last row");
  if (!decoder_) Start();
  DecodeThroughRow(rowsRead_);
  int stride = 0;
  const uint8_t* pixels = Webp().WebPIDecGetRGB(decoder_.get(), nullptr, nullptr, nullptr, &stride);
  std::memcpy(row, pixels + size_t{rowsRead_} * static_cast<size_t>(stride), layout_.RowBytes());
  ++rowsRead_;
}

}  // namespace talvik
