// The stored samples of a TIFF image, one row at a time and top to bottom,
// as packed bytes per plane. Strips are read a strip (of each plane) at a
// time, or row by row where a strip of interleaved samples is large; tiles
// a row of tiles (of each plane) at a time. Nothing larger is ever held, so a
// large image costs the working memory of one band, not of its pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "codecs/tiff/tiff_file.h"
#include "codecs/tiff/tiff_sample_layout.h"

namespace talvik {

class TiffRawRows {
public:
  // The layout must come from ReadTiffSampleLayout of the same file.
  TiffRawRows(TiffFile& file, const TiffSampleLayout& layout);

  // Reads the next row; afterwards Plane(p) holds its samples of plane p,
  // packed from the row's first bit. Raises "TIFF error: ..." for data the
  // library cannot decode.
  void Next();
  const uint8_t* Plane(uint32_t plane) const { return rowStart_[plane]; }
  // The band and the tile held, and the library's own buffer of coded bytes,
  // which a strip or tile of stored samples can fill as much as the band.
  uint64_t HeldBytes() const { return 2 * uint64_t{band_.size()} + tile_.size(); }

private:
  void ReadStripBand();
  void ReadTileBand();

  TiffFile& file_;
  const TiffSampleLayout& layout_;
  uint32_t row_ = 0;        // the row Next reads
  uint32_t bandStart_ = 0;  // the first row the band holds
  uint32_t bandRows_ = 0;   // rows in the band (0 before the first)
  size_t planeRowBytes_ = 0;
  std::vector<uint8_t> band_;  // plane after plane, bandRows rows each
  std::vector<uint8_t> tile_;
  std::vector<const uint8_t*> rowStart_;
};

}  // namespace talvik
