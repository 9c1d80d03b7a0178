#include "platform/png_graphic.h"

#include "codecs/png/png_reader.h"
#include "codecs/png/png_writer.h"
#include "platform/codec_calls.h"

namespace talvik {

void PngGraphic::ReadFrom(MemoryStream& stream, RasterImage& raster) {
  RasterPngReader reader;
  ReadWithLayoutFromFile(reader, stream, raster);
}

void PngGraphic::WriteTo(Stream& stream, RasterImage& raster) {
  RasterPngWriter writer;
  writer.AdaptiveFilters = AdaptiveFilters;
  writer.DeflateStrategy = Strategy;
  WriteAfterInitialize(writer, stream, raster);
}

}  // namespace talvik
