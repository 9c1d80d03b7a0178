#pragma once

#include "imaging/encode_settings.h"
#include "platform/graphic.h"

namespace talvik {

// A JPEG picture. It is decoded accurately into the screen's 32-bit layout
// and written sequential, in colour, at its quality. Without the JPEG codec
// in the build, making one raises "Unknown picture extension".
class JpegGraphic : public Graphic {
public:
  JpegGraphic();

  // Read back from the last file loaded.
  bool Grayscale = false;
  // Read back from the last file loaded; passed on to the writer.
  bool Progressive = false;
  int Quality = kDefaultQuality;

  // Takes the quality and the progression.
  void UseEncodeSettings(const EncodeSettings& settings) override;

protected:
  void ReadFrom(MemoryStream& stream, RasterImage& raster, std::vector<std::string>& warnings) override;
  void WriteTo(Stream& stream, RasterImage& raster) override;
};

}  // namespace talvik
