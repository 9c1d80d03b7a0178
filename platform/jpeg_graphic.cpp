#include "platform/jpeg_graphic.h"

#include "codecs/jpeg/jpeg_reader.h"
#include "codecs/jpeg/jpeg_writer.h"
#include "imaging/bitmap_layouts.h"

namespace talvik {

void JpegGraphic::ReadFrom(MemoryStream& stream, RasterImage& raster) {
  JpegReader reader;
  reader.SetSpeedMode(JpegSpeed::Accurate);
  raster.SetDescription(DeviceDescription(0, 0));
  reader.ReadImage(&stream, raster);
  Grayscale = reader.IsGrayscale();
  Progressive = reader.IsProgressive();
}

void JpegGraphic::WriteTo(Stream& stream, RasterImage& raster) {
  JpegWriter writer;
  writer.SetQuality(Quality);
  writer.SetProgressive(Progressive);
  writer.WriteImage(&stream, &raster);
}

}  // namespace talvik
