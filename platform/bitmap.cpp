#include "platform/bitmap.h"

#include "codecs/bmp/bmp_reader.h"
#include "codecs/bmp/bmp_writer.h"

namespace talvik {

void Bitmap::ReadFrom(MemoryStream& stream, RasterImage& raster) {
  BmpReader reader;
  reader.SetMaskMode(mmAuto);
  reader.SetDescriptionFromFile(true);
  reader.ReadImage(&stream, raster);
}

void Bitmap::WriteTo(Stream& stream, RasterImage& raster) {
  RasterBmpWriter writer;
  writer.Initialize(raster);
  writer.WriteImage(&stream, &raster);
  writer.Finalize(raster);
}

}  // namespace talvik
