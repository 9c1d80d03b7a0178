#include "platform/bitmap.h"

#include "codecs/bmp/bmp_reader.h"
#include "codecs/bmp/bmp_writer.h"
#include "platform/codec_calls.h"

namespace talvik {

void Bitmap::ReadFrom(MemoryStream& stream, RasterImage& raster) {
  BmpReader reader;
  reader.SetMaskMode(mmAuto);
  ReadWithLayoutFromFile(reader, stream, raster);
}

void Bitmap::WriteTo(Stream& stream, RasterImage& raster) {
  RasterBmpWriter writer;
  WriteAfterInitialize(writer, stream, raster);
}

}  // namespace talvik
