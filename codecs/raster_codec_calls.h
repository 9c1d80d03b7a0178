// How the whole-file codecs that offer the raw-image interfaces are driven
// for the window's pictures: such a reader chooses its destination's layout
// from the file, and such a writer looks at the store before it writes. And
// a source of rows over a file such a reader decodes whole.
#pragma once

#include <memory>

#include "imaging/encode_settings.h"
#include "imaging/image_source.h"
#include "imaging/memory_stream.h"
#include "imaging/raster_image.h"
#include "imaging/raster_image_source.h"

namespace talvik {

template <typename Reader>
void ReadChoosingLayout(Reader& reader, Stream& stream, RasterImage& raster) {
  reader.SetDescriptionFromFile(true);
  reader.ReadImage(&stream, raster);
}

template <typename Writer>
void WriteAfterInitialize(Writer& writer, Stream& stream, RasterImage& raster) {
  writer.Initialize(raster);
  writer.WriteImage(&stream, &raster);
  writer.Finalize(raster);
}

// The rows of a file decoded whole by readPicture (a description's), from
// its bytes read in one piece from the stream's position.
inline std::unique_ptr<ImageSource> DecodeWholeFile(void (*readPicture)(Stream&, RasterImage&, EncodeSettings&),
                                                    Stream& stream) {
  return DecodeWhole([&](RasterImage& raster) {
    MemoryStream bytes = ReadRest(stream);
    EncodeSettings written;
    readPicture(bytes, raster, written);
  });
}

}  // namespace talvik
