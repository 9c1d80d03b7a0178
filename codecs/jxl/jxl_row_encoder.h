// The JPEG XL writer: rows gathered into one picture (the library encodes
// a whole frame), of 8- or 16-bit samples, encoded lossy at the distance the
// quality maps to or lossless, at the effort, with the ICC profile (sRGB
// said by the codestream's own colour encoding otherwise), EXIF and XMP as
// the container's boxes and the EXIF orientation as the codestream's.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/encode_settings.h"
#include "imaging/whole_picture_encoder.h"

namespace talvik {

// The library's distance for a quality (1 to 100): 1.0, visually
// lossless, at 90; 0.1 at 100; growing faster below 30.
float JxlDistanceForQuality(int quality);

class JxlRowEncoder : public WholePictureEncoder {
public:
  // The settings' profile and metadata must outlive Finish.
  explicit JxlRowEncoder(const EncodeSettings& settings) : settings_(settings) {}

protected:
  // The rows' channels, an opaque alpha channel left out.
  uint32_t PictureChannels(const EncoderInput& input) const override;
  bool TakesDeepSamples() const override { return true; }
  void CheckPicture(const RowLayout& picture) const override;
  // Raises "JPEG XL error: <what failed>".
  void Encode(std::vector<uint8_t>& pixels, const RowLayout& picture, Stream& out) override;

private:
  EncodeSettings settings_;
};

}  // namespace talvik
