// The JPEG encoder of the rows roads: the whole-image writer's compression
// (JpegCompression) fed with the rows as they come. Colour files take
// red, green and blue (grey rows are written in colour, as the window
// writes a grey picture; alpha is left out); with EncodeSettings::grayscale
// a file of one grey channel is written (colours through ColorToGray).
// The settings' metadata follows the header (jpeg_metadata_writer.h).
#pragma once

#include <memory>
#include <vector>

#include "codecs/jpeg/jpeg_compression.h"
#include "imaging/encode_settings.h"
#include "imaging/row_encoder.h"

namespace talvik {

class JpegRowEncoder : public RowEncoder {
public:
  explicit JpegRowEncoder(const EncodeSettings& settings);

  void Start(const EncoderInput& input, Stream& out) override;
  void WriteRow(const uint8_t* row) override;
  void Finish() override;

private:
  // The row as the library takes it: the row itself, or samples_ filled.
  const uint8_t* Samples(const uint8_t* row);

  EncodeSettings settings_;
  RowLayout layout_;
  std::unique_ptr<JpegCompression> compression_;
  std::vector<uint8_t> samples_;
};

}  // namespace talvik
