// Rows of a TIFF image whose colours the library works out itself (YCbCr
// that is not JPEG-compressed, CIE L*a*b*, LogLuv and the like): 8-bit RGB,
// or RGBA with straight alpha, read a band of rows at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "codecs/tiff/tiff_api.h"

#include "codecs/tiff/tiff_file.h"
#include "codecs/tiff/tiff_sample_layout.h"

namespace talvik {

class TiffLibraryRows {
public:
  // Raises "TIFF error: " and the library's reason when it cannot read the
  // image's colours. Sets layout.hasAlpha to whether the rows have alpha.
  TiffLibraryRows(TiffFile& file, TiffSampleLayout& layout);
  ~TiffLibraryRows();
  TiffLibraryRows(const TiffLibraryRows&) = delete;
  TiffLibraryRows& operator=(const TiffLibraryRows&) = delete;

  // Fills row (RGB or RGBA, as layout.hasAlpha says) with the next row.
  void Next(uint8_t* row);
  // The band of colours held, and the library's buffer for a strip or tile.
  uint64_t HeldBytes() const { return 2 * uint64_t{band_.size()} * sizeof(uint32_t); }

private:
  void ReadBand();

  TiffFile& file_;
  TIFFRGBAImage image_{};
  bool begun_ = false;
  bool alpha_ = false;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  uint32_t rowsPerBand_ = 1;
  uint32_t row_ = 0;
  uint32_t bandStart_ = 0;
  uint32_t bandRows_ = 0;
  std::vector<uint32_t> band_;
};

}  // namespace talvik
