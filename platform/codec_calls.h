// How the platform drives the codecs that offer the raw-image interfaces:
// such a reader chooses its destination's layout from the file, and such a
// writer looks at the store before it writes.
#pragma once

#include "imaging/memory_stream.h"
#include "imaging/raster_image.h"

namespace talvik {

template <typename Reader>
void ReadWithLayoutFromFile(Reader& reader, MemoryStream& stream, RasterImage& raster) {
  reader.SetDescriptionFromFile(true);
  reader.ReadImage(&stream, raster);
}

template <typename Writer>
void WriteAfterInitialize(Writer& writer, Stream& stream, RasterImage& raster) {
  writer.Initialize(raster);
  writer.WriteImage(&stream, &raster);
  writer.Finalize(raster);
}

}  // namespace talvik
