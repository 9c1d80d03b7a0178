#pragma once

#include "codecs/jpeg/jpeg_constants.h"
#include "platform/graphic.h"

namespace talvik {

// A JPEG picture. It is decoded accurately into the screen's 32-bit layout
// and written sequential, in colour, at its quality.
class JpegGraphic : public Graphic {
public:
  JpegGraphic() = default;

  // Read back from the last file loaded.
  bool Grayscale = false;
  // Read back from the last file loaded; passed on to the writer.
  bool Progressive = false;
  int Quality = kDefaultJpegQuality;

protected:
  void ReadFrom(MemoryStream& stream, RasterImage& raster) override;
  void WriteTo(Stream& stream, RasterImage& raster) override;
  bool FileKeepsAlpha() const override { return false; }
};

}  // namespace talvik
