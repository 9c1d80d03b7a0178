// The encoders whose library encodes a whole picture (WebP, GIF, JPEG XL):
// the rows are gathered into one buffer, in the channels the format hands
// its library (grey spread to red, green and blue, an alpha channel dropped
// or added opaque), and encoded once the last row has come. The buffer is
// the one whole copy such an encoder holds of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/row_encoder.h"

namespace talvik {

class WholePictureEncoder : public RowEncoder {
public:
  // Raises what CheckPicture raises, and "Image too large" past the raster
  // limit.
  void Start(const EncoderInput& input, Stream& out) final;
  void WriteRow(const uint8_t* row) final;
  // Raises what Encode raises.
  void Finish() final;

protected:
  // The channels of the picture handed to the library (1 to 4).
  virtual uint32_t PictureChannels(const EncoderInput& input) const = 0;
  // Whether the library takes 16-bit samples.
  virtual bool TakesDeepSamples() const { return false; }
  // Raises the format's refusal of a picture of that size.
  virtual void CheckPicture(const RowLayout& picture) const = 0;
  // Encodes the picture (its rows without gaps) into `out`, whose position
  // is 0; may take the pixels' memory.
  virtual void Encode(std::vector<uint8_t>& pixels, const RowLayout& picture, Stream& out) = 0;

private:
  template <typename Sample>
  void Gather(const Sample* row, Sample* to) const;

  RowLayout input_;
  RowLayout picture_;
  std::vector<uint8_t> pixels_;
  size_t filled_ = 0;
  Stream* out_ = nullptr;
};

}  // namespace talvik
