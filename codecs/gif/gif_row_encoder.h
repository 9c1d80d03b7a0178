// The GIF writer: rows gathered into one picture (its palette needs every
// pixel), given 256 colours or fewer (gif_palette.h), and written as one
// GIF89a frame with its transparent colour and the comments handed on.
#pragma once

#include <vector>

#include "imaging/encode_settings.h"
#include "imaging/whole_picture_encoder.h"

namespace talvik {

class GifRowEncoder : public WholePictureEncoder {
public:
  // The settings' metadata must outlive Finish; their effort sets how long
  // the palette is searched for.
  explicit GifRowEncoder(const EncodeSettings& settings) : settings_(settings) {}

protected:
  // Red, green, blue and alpha, opaque where the rows have none.
  uint32_t PictureChannels(const EncoderInput&) const override { return kRgbaChannels; }
  // Raises "Image too large (W x H)" for a side past GIF's 65,535.
  void CheckPicture(const RowLayout& picture) const override;
  // Raises "GIF error: <the library's reason>" or "GIF encoder error: ...".
  void Encode(std::vector<uint8_t>& pixels, const RowLayout& picture, Stream& out) override;

private:
  EncodeSettings settings_;
};

}  // namespace talvik
