// The WebP writer: rows gathered into one picture (the library encodes a
// whole picture), encoded lossy at the quality or lossless, at a method
// chosen by the effort, with the ICC profile and the EXIF and XMP blocks
// added as the container's chunks.
#pragma once

#include <cstdint>
#include <vector>

#include <webp/encode.h>

#include "imaging/encode_settings.h"
#include "imaging/whole_picture_encoder.h"

namespace talvik {

// The largest side a WebP file can hold.
constexpr uint32_t kMaxWebpSide = 16383;

// The library's settings for ours: lossy at the quality and a method chosen
// by the effort, or lossless at a level. Raises "WebP encoder error: ...".
WebPConfig WebpConfigFor(const EncodeSettings& settings);

class WebpRowEncoder : public WholePictureEncoder {
public:
  // The settings' profile and metadata must outlive Finish.
  explicit WebpRowEncoder(const EncodeSettings& settings) : settings_(settings) {}

protected:
  // Grey rows are widened to RGB, and an opaque alpha channel is left out.
  uint32_t PictureChannels(const EncoderInput& input) const override;
  // Raises "Image too large (W x H)" for a side past kMaxWebpSide.
  void CheckPicture(const RowLayout& picture) const override;
  // Raises "WebP encoder error: <the library's reason>".
  void Encode(std::vector<uint8_t>& pixels, const RowLayout& picture, Stream& out) override;

private:
  EncodeSettings settings_;
};

}  // namespace talvik
