/*
 * Turns rows of 8-bit samples into a JPEG stream, choosing between a grey and a colour file as
 * late as the first row that cannot be held as grey. Start either opens the compression at once or
 * sets up the hold, so compression_ stays null while greyHold_ is set. WriteRow and Finish settle
 * a pending choice by opening the compression and replaying the held rows through Samples and
 * Compress. Calls must run Start, WriteRow for each row, then Finish.
 */
#include "codecs/jpeg/jpeg_row_encoder.h"

#include "codecs/jpeg/jpeg_error_manager.h"
#include "codecs/jpeg/jpeg_icc_pieces.h"
#include "codecs/jpeg/jpeg_metadata_writer.h"
#include "imaging/rgba16.h"

namespace talvik {

namespace {

// Spreads a byte over the full 16-bit range: 255 * 257 = 65535, so white stays white.
constexpr uint16_t kByteWidening = 257;

uint8_t GreyOf(const uint8_t* rgb) {
  const Rgba16 colour = MakeColor(static_cast<uint16_t>(rgb[0] * kByteWidening),
                                  static_cast<uint16_t>(rgb[1] * kByteWidening),
                                  static_cast<uint16_t>(rgb[2] * kByteWidening));
  return static_cast<uint8_t>(ColorToGray(colour) >> 8);
}

// Without fewestBytes, Auto is passed on unresolved; with it, quality 90 gives Sub444 and 89 gives
// Sub420.
ChromaSubsampling SubsamplingOf(const EncodeSettings& settings) {
  if (settings.subsampling != ChromaSubsampling::Auto || !settings.fewestBytes) return settings.subsampling;
  return settings.quality >= kFullChromaQuality ? ChromaSubsampling::Sub444 : ChromaSubsampling::Sub420;
}

}  // namespace

JpegRowEncoder::JpegRowEncoder(const EncodeSettings& settings) : settings_(settings) {}

void JpegRowEncoder::Start(const EncoderInput& input, Stream& out) {
  layout_ = input.layout;
  if (!IsEncoderLayout(layout_)) RaiseJpegError();
  out_ = &out;
  out.SetPosition(0);
  out.SetSize(0);
  compression_.reset();
  greyHold_.reset();
  const bool greyRows = layout_.channels == kGreyChannels;
  if (settings_.grayscale || (settings_.fewestBytes && greyRows))
    StartCompression(true);
  else if (settings_.fewestBytes)
    greyHold_.emplace(layout_);
  else
    StartCompression(false);
}

void JpegRowEncoder::StartCompression(bool grey) {
  greyFile_ = grey;
  JpegCompressionSettings settings;
  settings.width = layout_.width;
  settings.height = layout_.height;
  settings.grayscale = grey;
  settings.quality = settings_.quality;
  settings.progressive = settings_.progressive;
  settings.subsampling = SubsamplingOf(settings_);
  // The fitting is skipped for images whose coefficients would exceed the limit.
  settings.optimizeCoding = settings_.fewestBytes && settings.CoefficientBytes() <= kMostFittedCoefficientBytes;
  // A JPEG file is smaller than its samples but for noise at the highest
  // qualities: room for them spares a stream in memory copying itself.
  out_->Reserve(static_cast<size_t>(uint64_t{layout_.width} * layout_.height * settings.Components()));
  compression_ = std::make_unique<JpegCompression>(*out_, settings);
  compression_->Start();
  if (settings_.metadata != nullptr) WriteJpegMetadata(*compression_, *settings_.metadata);
  if (settings_.profile != nullptr) WriteIccMarkers(*compression_, settings_.profile->icc);
  samples_.resize(size_t{layout_.width} * settings.Components());
}

// Held rows have one channel whatever layout_ says, hence kGreyChannels here.
void JpegRowEncoder::PassHeldRows() {
  for (uint32_t y = 0; y < greyHold_->Rows(); ++y) Compress(Samples(greyHold_->Row(y), kGreyChannels));
  greyHold_.reset();
}

// A converted row lives in samples_ and is overwritten by the next conversion. In a colour file a
// grey 80 becomes 80, 80, 80.
const uint8_t* JpegRowEncoder::Samples(const uint8_t* row, uint32_t channels) {
  const bool grey = channels == kGreyChannels;
  if (greyFile_ ? grey : channels == kRgbChannels) return row;
  uint8_t* out = samples_.data();
  for (uint32_t x = 0; x < layout_.width; ++x, row += channels) {
    if (greyFile_) {
      *out++ = GreyOf(row);
      continue;
    }
    *out++ = row[0];
    *out++ = row[grey ? 0 : 1];
    *out++ = row[grey ? 0 : 2];
  }
  return samples_.data();
}

void JpegRowEncoder::Compress(const uint8_t* samples) {
  if (!compression_->WriteRow(samples)) RaiseJpegError();
}

void JpegRowEncoder::WriteRow(const uint8_t* row) {
  if (greyHold_) {
    if (greyHold_->Hold(row)) return;
    // The refused row is not in the hold, so it is compressed after the held ones to keep the
    // order.
    StartCompression(false);
    PassHeldRows();
  }
  Compress(Samples(row, layout_.channels));
}

void JpegRowEncoder::Finish() {
  // A hold still present means no row was refused, so the file is grey.
  if (greyHold_) {
    StartCompression(true);
    PassHeldRows();
  }
  compression_->Finish();
  compression_.reset();
}

}  // namespace talvik
