// The JPEG encoder of the rows roads: the whole-image writer's compression
// (JpegCompression) fed with the rows as they come. Colour files take
// red, green and blue (alpha is left out); with EncodeSettings::grayscale
// a file of one grey channel is written (colours through ColorToGray).
// Grey rows are written in colour, as the window writes a grey picture,
// unless fewestBytes asks for small files: grey rows then make a grey file,
// and so do colour rows whose every pixel is grey (held back as grey until
// a pixel shows colour, see GreyRowHold); the Huffman tables are fitted to
// the image and the colour samples shared as the settings ask.
// The settings' metadata follows the header (jpeg_metadata_writer.h).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "codecs/jpeg/grey_row_hold.h"
#include "codecs/jpeg/jpeg_compression.h"
#include "imaging/encode_settings.h"
#include "imaging/row_encoder.h"

namespace talvik {

// The quality from which fewestBytes keeps every pixel's colour samples
// (ChromaSubsampling::Auto).
constexpr int kFullChromaQuality = 90;

class JpegRowEncoder : public RowEncoder {
public:
  explicit JpegRowEncoder(const EncodeSettings& settings);

  void Start(const EncoderInput& input, Stream& out) override;
  void WriteRow(const uint8_t* row) override;
  void Finish() override;

private:
  void StartCompression(bool grey);
  // Compresses the rows held back as grey, then lets them go.
  void PassHeldRows();
  // The row as the library takes it: the row itself, or samples_ filled.
  const uint8_t* Samples(const uint8_t* row, uint32_t channels);
  void Compress(const uint8_t* samples);

  EncodeSettings settings_;
  RowLayout layout_;
  Stream* out_ = nullptr;
  bool greyFile_ = false;
  std::optional<GreyRowHold> greyHold_;
  std::unique_ptr<JpegCompression> compression_;
  std::vector<uint8_t> samples_;
};

}  // namespace talvik
