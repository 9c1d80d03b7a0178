// The JPEG XL writer: rows gathered into one picture (the library encodes
// a whole frame), of 8- or 16-bit samples, encoded lossy at the distance the
// quality maps to or lossless, at the effort, with the ICC profile (sRGB
// said by the codestream's own colour encoding otherwise), EXIF and XMP as
// the container's boxes and the EXIF orientation as the codestream's.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/encode_settings.h"
#include "imaging/row_encoder.h"

namespace talvik {

// The library's distance for a quality (1 to 100): 1.0, visually
// lossless, at 90; 0.1 at 100; growing faster below 30.
float JxlDistanceForQuality(int quality);

class JxlRowEncoder : public RowEncoder {
public:
  // The settings' profile and metadata must outlive Finish.
  explicit JxlRowEncoder(const EncodeSettings& settings) : settings_(settings) {}

  void Start(const EncoderInput& input, Stream& out) override;
  void WriteRow(const uint8_t* row) override;
  // Raises "JPEG XL error: <what failed>".
  void Finish() override;

private:
  EncodeSettings settings_;
  RowLayout input_;
  uint32_t channels_ = 0;  // as handed to the library
  std::vector<uint8_t> pixels_;
  size_t filled_ = 0;
  Stream* out_ = nullptr;
};

}  // namespace talvik
