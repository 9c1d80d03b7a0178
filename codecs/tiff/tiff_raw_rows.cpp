/*
 * Reads a TIFF's stored samples in file order and points rowStart_ at the current row of each
 * plane. Tiles and whole strips are decoded a band at a time, and Next refills the band when row_
 * passes its end; otherwise each call decodes a single scanline. The pointers lead into band_, so
 * a row is valid only until the following Next.
 */
#include "codecs/tiff/tiff_raw_rows.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace talvik {

namespace {

uint64_t DivideRoundingUp(uint64_t size, uint64_t part) { return (size + part - 1) / part; }

}  // namespace

TiffRawRows::TiffRawRows(TiffFile& file, const TiffSampleLayout& layout)
    : file_(file), layout_(layout), rowStart_(layout.Planes(), nullptr) {
  TIFF* tiff = file.Handle();
  if (layout.tiled) {
    const tmsize_t tileRow = Tiff().TIFFTileRowSize(tiff);
    const tmsize_t tileBytes = Tiff().TIFFTileSize(tiff);
    if (tileRow <= 0 || tileBytes <= 0) file.RaiseError("bad tile size");
    // Whole tiles, so a row can be wider than the image: width 1000 with tiles of 256 takes 4
    // tiles, 1024 pixels.
    planeRowBytes_ = DivideRoundingUp(layout.width, layout.tileWidth) * static_cast<size_t>(tileRow);
    tile_.resize(static_cast<size_t>(tileBytes));
  } else {
    const tmsize_t scanline = Tiff().TIFFScanlineSize(tiff);
    if (scanline <= 0) file.RaiseError("bad row size");
    planeRowBytes_ = static_cast<size_t>(scanline);
  }
  // Single scanlines are read only for interleaved samples, since separate planes always set
  // wholeStrips; one row and rowStart_[0] are then enough.
  const size_t rowsHeld = layout.tiled || layout.wholeStrips ? layout.bandRows : 1;
  band_.resize(planeRowBytes_ * rowsHeld * layout.Planes());
}

void TiffRawRows::Next() {
  if (row_ >= layout_.height) throw std::logic_error("TIFF row read past the last row");
  if (layout_.tiled || layout_.wholeStrips) {
    if (bandRows_ == 0 || row_ >= bandStart_ + bandRows_) {
      bandStart_ = row_;
      bandRows_ = std::min(layout_.bandRows, layout_.height - row_);
      layout_.tiled ? ReadTileBand() : ReadStripBand();
    }
    const size_t inBand = row_ - bandStart_;
    // Planes lie a full layout_.bandRows apart even when the last band is shorter. With 16 rows a
    // band, row 5 of plane 2 is at 2 * 16 + 5 = 37 rows; ReadStripBand and ReadTileBand must use
    // the same spacing.
    for (uint32_t p = 0; p < layout_.Planes(); ++p)
      rowStart_[p] = band_.data() + (size_t{p} * layout_.bandRows + inBand) * planeRowBytes_;
  } else {
    if (Tiff().TIFFReadScanline(file_.Handle(), band_.data(), row_, 0) < 0) file_.RaiseError("a row cannot be read");
    rowStart_[0] = band_.data();
  }
  ++row_;
}

// A strip of each plane, whole: the library decodes it into the band.
void TiffRawRows::ReadStripBand() {
  TIFF* tiff = file_.Handle();
  // Only the rows the image still has are asked for, as the last strip may be short.
  const tmsize_t bytes = static_cast<tmsize_t>(planeRowBytes_ * bandRows_);
  for (uint32_t p = 0; p < layout_.Planes(); ++p) {
    uint8_t* target = band_.data() + size_t{p} * layout_.bandRows * planeRowBytes_;
    const uint32_t strip = Tiff().TIFFComputeStrip(tiff, bandStart_, static_cast<uint16_t>(p));
    if (Tiff().TIFFReadEncodedStrip(tiff, strip, target, bytes) < 0) file_.RaiseError("a strip cannot be read");
  }
}

// Each tile of the band's row of tiles is decoded and its rows copied to
// their place in the band's rows.
void TiffRawRows::ReadTileBand() {
  TIFF* tiff = file_.Handle();
  const size_t tileRow = static_cast<size_t>(Tiff().TIFFTileRowSize(tiff));
  for (uint32_t p = 0; p < layout_.Planes(); ++p) {
    uint8_t* plane = band_.data() + size_t{p} * layout_.bandRows * planeRowBytes_;
    size_t column = 0;
    // x counts pixels to find the tile, while column counts the bytes at which its rows begin in
    // the band.
    for (uint32_t x = 0; x < layout_.width; x += layout_.tileWidth, column += tileRow) {
      const uint32_t tile = Tiff().TIFFComputeTile(tiff, x, bandStart_, 0, static_cast<uint16_t>(p));
      if (Tiff().TIFFReadEncodedTile(tiff, tile, tile_.data(), static_cast<tmsize_t>(tile_.size())) < 0)
        file_.RaiseError("a tile cannot be read");
      // The bottom tiles may reach below the image; those rows are not copied.
      for (uint32_t y = 0; y < bandRows_; ++y)
        std::memcpy(plane + y * planeRowBytes_ + column, tile_.data() + y * tileRow, tileRow);
    }
  }
}

}  // namespace talvik
