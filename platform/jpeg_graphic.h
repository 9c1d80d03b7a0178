#pragma once

#include "platform/graphic.h"

namespace talvik {

// A JPEG picture. It is decoded accurately into the screen's 32-bit layout
// and written sequential, in colour, at its quality (75 unless changed).
class JpegGraphic : public Graphic {
public:
  JpegGraphic() = default;

  // Read back from the last file loaded.
  bool Grayscale = false;
  // Read back from the last file loaded; passed on to the writer.
  bool Progressive = false;
  int Quality = 75;

protected:
  void ReadFrom(MemoryStream& stream, RasterImage& raster) override;
  void WriteTo(Stream& stream, RasterImage& raster) override;
  bool FileKeepsAlpha() const override { return false; }
};

}  // namespace talvik
