// How the whole-file codecs that offer the raw-image interfaces are driven
// for the window's pictures: such a reader chooses its destination's layout
// from the file, and such a writer looks at the store before it writes. And
// a source of rows over a file such a reader decodes whole.
#pragma once

#include <memory>
#include <string>
#include <vector>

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
// its bytes read in one piece from the stream's position, when the rows are
// first asked for; width and height are what the file's header tells (0
// when it cannot tell: the file is then decoded at once). The stream must
// outlive the source.
inline std::unique_ptr<ImageSource> DecodeWholeFile(
    void (*readPicture)(Stream&, RasterImage&, EncodeSettings&, std::vector<std::string>&), Stream& stream,
    uint32_t width, uint32_t height) {
  const int64_t start = stream.Position();
  return DecodeWholeWhenAsked(width, height, [readPicture, &stream, start](RasterImage& raster) {
    stream.SetPosition(start);
    MemoryStream bytes = ReadRest(stream);
    EncodeSettings written;
    std::vector<std::string> warnings;
    readPicture(bytes, raster, written, warnings);
  });
}

}  // namespace talvik
