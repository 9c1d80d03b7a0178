// The TIFF writer: rows streamed into strips of about 64 KiB, each
// deflated with the horizontal predictor, as 8- or 16-bit grey, RGB or RGB
// with unassociated alpha (RGB where alpha is known to be opaque); with the
// ICC profile, the XMP packet, and the EXIF block's parts that TIFF holds
// (tiff_exif_directories.h).
#pragma once

#include <memory>

#include "imaging/encode_settings.h"
#include "imaging/row_encoder.h"

namespace talvik {

class TiffFile;

class TiffRowEncoder : public RowEncoder {
public:
  // The settings' profile and metadata must outlive Finish.
  explicit TiffRowEncoder(const EncodeSettings& settings);
  ~TiffRowEncoder() override;

  void Start(const EncoderInput& input, Stream& out) override;
  void WriteRow(const uint8_t* row) override;
  // Raises "TIFF error: <the library's reason>".
  void Finish() override;

private:
  void SetTags(const EncoderInput& input);
  void SetMetadataTags();
  void WriteExifDirectories();

  EncodeSettings settings_;
  std::unique_ptr<TiffFile> file_;
  Stream* out_ = nullptr;
  RowLayout layout_;
  uint32_t channels_ = 0;  // of the file's pixels
  uint32_t row_ = 0;
  std::vector<uint8_t> samples_;
};

}  // namespace talvik
