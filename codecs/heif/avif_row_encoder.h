// The AVIF writer: rows gathered into one image of the library's (AV1
// coding takes the image whole), coded by the library's AV1 encoder when the
// last row has come, and written with the profile and metadata the settings
// give.
#pragma once

#include <cstdint>
#include <vector>

#include "codecs/heif/heif_library.h"
#include "imaging/encode_settings.h"
#include "imaging/row_encoder.h"

namespace talvik {

// The encoder's speed (0 slowest to 9 fastest) unless an effort is chosen:
// quick enough for thumbnails, with files close to those of the slower
// speeds.
constexpr int kDefaultAvifSpeed = 8;

// The encoder's speed for an effort of 0 (fastest) to kMaxEffort; the
// default speed for kFormatsOwnChoice.
int AvifSpeedForEffort(int effort);

// Grey rows are written as colour (the same three levels); rows with an
// alpha that is opaque throughout are written without alpha. Lossy coding
// converts to luma and chroma and shares chroma samples between 2 x 2
// pixels; lossless coding stores green, blue and red as they are (the
// identity matrix) in full-size planes, so every sample comes back exactly.
class AvifRowEncoder : public RowEncoder {
public:
  explicit AvifRowEncoder(const EncodeSettings& settings);

  void Start(const EncoderInput& input, Stream& out) override;
  void WriteRow(const uint8_t* row) override;
  void Finish() override;

private:
  // Where one channel of the rows goes in the image: interleaved in one
  // plane for lossy coding, one plane per channel for lossless coding.
  struct ChannelTarget {
    uint8_t* samples = nullptr;
    int stride = 0;
    uint32_t step = 1;         // bytes from one pixel to the next
    uint32_t rowChannel = 0;   // the channel of the rows it takes
  };

  void CreateInterleavedImage();
  void CreatePlanarImage();
  void SetColour(heif_image& image) const;
  void AddMetadata(heif_context& context, const heif_image_handle& handle) const;

  EncodeSettings settings_;
  Stream* out_ = nullptr;
  RowLayout input_;
  uint32_t channels_ = 0;
  HeifImagePtr image_;
  std::vector<ChannelTarget> targets_;
  uint32_t rowsWritten_ = 0;
};

}  // namespace talvik
