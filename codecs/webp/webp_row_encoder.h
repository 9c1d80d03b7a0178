// The WebP writer: rows gathered into one picture (the library encodes a
// whole picture), encoded lossy at the quality or lossless, at a method
// chosen by the effort, with the ICC profile and the EXIF and XMP blocks
// added as the container's chunks.
#pragma once

#include <cstdint>
#include <vector>

#include <webp/encode.h>

#include "imaging/encode_settings.h"
#include "imaging/row_encoder.h"

namespace talvik {

// The largest side a WebP file can hold.
constexpr uint32_t kMaxWebpSide = 16383;

// The library's settings for ours: lossy at the quality and a method chosen
// by the effort, or lossless at a level. Raises "WebP encoder error: ...".
WebPConfig WebpConfigFor(const EncodeSettings& settings);

class WebpRowEncoder : public RowEncoder {
public:
  // The settings' profile and metadata must outlive Finish.
  explicit WebpRowEncoder(const EncodeSettings& settings) : settings_(settings) {}

  // Raises "Image too large (W x H)" for a side past kMaxWebpSide.
  void Start(const EncoderInput& input, Stream& out) override;
  void WriteRow(const uint8_t* row) override;
  // Raises "WebP encoder error: <the library's reason>".
  void Finish() override;

private:
  std::vector<uint8_t> EncodePicture();

  EncodeSettings settings_;
  RowLayout input_;
  uint32_t channels_ = 0;  // 3 or 4, as handed to the library
  std::vector<uint8_t> pixels_;
  size_t filled_ = 0;
  Stream* out_ = nullptr;
};

}  // namespace talvik
