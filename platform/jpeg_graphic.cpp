#include "platform/jpeg_graphic.h"

#include "imaging/bitmap_layouts.h"

namespace talvik {

JpegGraphic::JpegGraphic() : Graphic(BuiltFormat("JPEG")) {}

void JpegGraphic::UseEncodeSettings(const EncodeSettings& settings) {
  Quality = settings.quality;
  Progressive = settings.progressive;
}

void JpegGraphic::ReadFrom(MemoryStream& stream, RasterImage& raster, std::vector<std::string>& warnings) {
  raster.SetDescription(DeviceDescription(0, 0));
  EncodeSettings written;
  Format().readPicture(stream, raster, written, warnings);
  Grayscale = written.grayscale;
  Progressive = written.progressive;
}

// The grey setting is not passed on: through the picture, files are written
// in colour.
void JpegGraphic::WriteTo(Stream& stream, RasterImage& raster) {
  EncodeSettings settings;
  settings.quality = Quality;
  settings.progressive = Progressive;
  Format().writePicture(stream, raster, settings);
}

}  // namespace talvik
