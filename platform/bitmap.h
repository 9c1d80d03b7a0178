#pragma once

#include "platform/graphic.h"

namespace talvik {

// A bitmap picture: read and written as BMP. Reads mark the pixels of the
// key colour in the mask (automatic transparency).
class Bitmap : public Graphic {
public:
  Bitmap() = default;

protected:
  void ReadFrom(MemoryStream& stream, RasterImage& raster) override;
  void WriteTo(Stream& stream, RasterImage& raster) override;
};

}  // namespace talvik
