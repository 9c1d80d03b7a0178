#pragma once

#include "codecs/png/zlib_streams.h"
#include "platform/graphic.h"

namespace talvik {

// A PNG picture: the reader chooses a layout that keeps the file's precision
// and transparency; the writer follows the raster's layout.
class PngGraphic : public Graphic {
public:
  PngGraphic() = default;

  // How the rows are compressed when saved (see PngWriter); the defaults
  // write the window's files.
  bool AdaptiveFilters = false;
  DeflateStrategy Strategy = DeflateStrategy::dsDefault;

protected:
  void ReadFrom(MemoryStream& stream, RasterImage& raster) override;
  void WriteTo(Stream& stream, RasterImage& raster) override;
};

}  // namespace talvik
