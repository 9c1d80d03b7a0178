#include "platform/png_graphic.h"

#include "codecs/png/png_reader.h"
#include "codecs/png/png_writer.h"

namespace talvik {

void PngGraphic::ReadFrom(MemoryStream& stream, RasterImage& raster) {
  RasterPngReader reader;
  reader.SetDescriptionFromFile(true);
  reader.ReadImage(&stream, raster);
}

void PngGraphic::WriteTo(Stream& stream, RasterImage& raster) {
  RasterPngWriter writer;
  writer.Initialize(raster);
  writer.WriteImage(&stream, &raster);
  writer.Finalize(raster);
}

}  // namespace talvik
