// The fast path of plain 24-bit files: their stored B, G, R bytes go straight
// into a store with a byte layout, without being decoded to colours first.
#pragma once

#include <cstdint>
#include <optional>

#include "codecs/bmp/dib_header.h"
#include "imaging/raster_image.h"

namespace talvik {

class DibBgrFastPath {
public:
  // None when the file's lines are not plain B, G, R or the store has no
  // byte layout.
  static std::optional<DibBgrFastPath> For(const DibHeaderInfo& header, RasterImage& store);

  // count pixels of row y from x on, from their stored bytes.
  void StorePiece(int y, uint32_t x, uint32_t count, const uint8_t* bytes);

private:
  DibBgrFastPath(RasterImage& store, const DirectPixelLayout& layout) : store_(&store), layout_(&layout) {}

  RasterImage* store_;
  const DirectPixelLayout* layout_;
};

}  // namespace talvik
