// The PNG encoder of the rows roads. Rows are filtered adaptively and
// deflated with run-length matching: for the photographs results mostly
// are, a little over half the bytes in a third of the time. RGB rows, and
// RGBA rows whose alpha is known to be opaque, become an 8-bit RGB file
// streamed row by row into one IDAT chunk. Files whose header needs every
// pixel first are gathered whole and written by RasterPngWriter, as the
// window writes them: RGBA rows (the alpha decides between RGB, RGB with a
// transparent colour and RGBA) and grey rows (an indexed file of the
// picture's own levels). 16-bit rows stream into a file of 16-bit grey,
// RGB or RGBA (RGB where alpha is known to be opaque).
#pragma once

#include <memory>
#include <optional>

#include "codecs/png/png_constants.h"
#include "codecs/png/png_image_data_writer.h"
#include "imaging/encode_settings.h"
#include "imaging/raster_row_sink.h"
#include "imaging/row_encoder.h"

namespace talvik {

class PngRowEncoder : public RowEncoder {
public:
  // settings.profile, when set, is written as an iCCP chunk, and the
  // settings' metadata before the image data (png_metadata_writer.h).
  explicit PngRowEncoder(const EncodeSettings& settings = {});

  void Start(const EncoderInput& input, Stream& out) override;
  void WriteRow(const uint8_t* row) override;
  void Finish() override;

private:
  // Writes the file's chunks up to the image data for rows streamed with
  // that many channels of the layout's samples.
  void StartStreamed(uint32_t channels);

  EncodeSettings settings_;
  Stream* out_ = nullptr;
  RowLayout layout_;
  uint32_t channels_ = 0;  // of the streamed file's pixels
  std::unique_ptr<CollectedRows> whole_;
  PngHeader header_;
  std::optional<PngImageDataWriter> data_;
};

}  // namespace talvik
