#include "codecs/jpeg/jpeg_row_encoder.h"

#include "codecs/jpeg/jpeg_error_manager.h"
#include "codecs/jpeg/jpeg_metadata_writer.h"
#include "imaging/rgba16.h"

namespace talvik {

namespace {

constexpr uint16_t kByteWidening = 257;

uint8_t GreyOf(const uint8_t* rgb) {
  const Rgba16 colour = MakeColor(static_cast<uint16_t>(rgb[0] * kByteWidening),
                                  static_cast<uint16_t>(rgb[1] * kByteWidening),
                                  static_cast<uint16_t>(rgb[2] * kByteWidening));
  return static_cast<uint8_t>(ColorToGray(colour) >> 8);
}

}  // namespace

JpegRowEncoder::JpegRowEncoder(const EncodeSettings& settings) : settings_(settings) {}

void JpegRowEncoder::Start(const EncoderInput& input, Stream& out) {
  layout_ = input.layout;
  if (!IsEncoderLayout(layout_)) RaiseJpegError();
  out.SetPosition(0);
  out.SetSize(0);
  JpegCompressionSettings settings;
  settings.width = layout_.width;
  settings.height = layout_.height;
  settings.grayscale = settings_.grayscale;
  settings.quality = settings_.quality;
  settings.progressive = settings_.progressive;
  // A JPEG file is smaller than its samples but for noise at the highest
  // qualities: room for them spares a stream in memory copying itself.
  out.Reserve(static_cast<size_t>(uint64_t{layout_.width} * layout_.height * settings.Components()));
  compression_ = std::make_unique<JpegCompression>(out, settings);
  compression_->Start();
  if (settings_.metadata != nullptr) WriteJpegMetadata(*compression_, *settings_.metadata);
  samples_.resize(size_t{layout_.width} * settings.Components());
}

const uint8_t* JpegRowEncoder::Samples(const uint8_t* row) {
  const uint32_t channels = layout_.channels;
  const bool grey = channels == kGreyChannels;
  if (settings_.grayscale ? grey : channels == kRgbChannels) return row;
  uint8_t* out = samples_.data();
  for (uint32_t x = 0; x < layout_.width; ++x, row += channels) {
    if (settings_.grayscale) {
      *out++ = GreyOf(row);
      continue;
    }
    *out++ = row[0];
    *out++ = row[grey ? 0 : 1];
    *out++ = row[grey ? 0 : 2];
  }
  return samples_.data();
}

void JpegRowEncoder::WriteRow(const uint8_t* row) {
  if (!compression_->WriteRow(Samples(row))) RaiseJpegError();
}

void JpegRowEncoder::Finish() {
  compression_->Finish();
  compression_.reset();
}

}  // namespace talvik
