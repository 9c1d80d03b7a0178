// The GIF writer: rows gathered into one picture (its palette needs every
// pixel), given 256 colours or fewer (gif_palette.h), and written as one
// GIF89a frame with its transparent colour and the comments handed on.
#pragma once

#include <vector>

#include "imaging/encode_settings.h"
#include "imaging/row_encoder.h"

namespace talvik {

class GifRowEncoder : public RowEncoder {
public:
  // The settings' metadata must outlive Finish; their effort sets how long
  // the palette is searched for.
  explicit GifRowEncoder(const EncodeSettings& settings) : settings_(settings) {}

  void Start(const EncoderInput& input, Stream& out) override;
  void WriteRow(const uint8_t* row) override;
  // Raises "GIF error: <the library's reason>" or "GIF encoder error: ...".
  void Finish() override;

private:
  EncodeSettings settings_;
  RowLayout input_;
  bool opaque_ = false;
  std::vector<uint8_t> rgba_;
  size_t filled_ = 0;
  Stream* out_ = nullptr;
};

}  // namespace talvik
