// The whole-file codec behind the window's picture of a format: what its
// pictures load and save through (the preview, the window's road and
// talvik-batch --width/--height). It stands apart from the format's
// description (format_description.h), which says what the format can do
// for every road; the registry pairs the two for the formats the window
// opens (format_registry.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "imaging/encode_settings.h"
#include "imaging/image_handler.h"
#include "imaging/raster_image.h"
#include "imaging/stream.h"

namespace talvik {

// A file opened for a whole decode: its header is read.
class PictureDecoder {
public:
  virtual ~PictureDecoder() = default;

  // The image's size as the header tells it (a side may be 0); 0 x 0 when
  // it cannot tell.
  virtual uint32_t Width() const = 0;
  virtual uint32_t Height() const = 0;

  // Decodes the whole image into the raster, once: in a layout of its
  // choice that keeps what the file holds, or in the screen's (JPEG);
  // `written` receives the settings the file tells it was written with
  // (JPEG: progressive and grey), `warnings` the repairs the decoder made,
  // in the user's words (JPEG: data that ends early).
  virtual void Decode(RasterImage& raster, EncodeSettings& written, std::vector<std::string>& warnings) = 0;
};

struct PictureCodec {
  // Opens the stream at its position, reading the file's header; raises the
  // reader's messages for a file it refuses there. The stream must outlive
  // the decoder.
  std::unique_ptr<PictureDecoder> (*open)(Stream& stream) = nullptr;
  // Replaces the stream's content with the raster encoded in its own layout.
  void (*write)(Stream& stream, RasterImage& raster, const EncodeSettings& settings) = nullptr;
};

// The picture decoder of a whole-file reader: the reader's Open reads the
// header, its ReadOpened the image. Reader is an ImageReader.
template <typename Reader>
class OpenedReader : public PictureDecoder {
public:
  // Opens the reader on the stream once `prepare` has set it up.
  template <typename Prepare>
  OpenedReader(Stream& stream, Prepare&& prepare) {
    prepare(reader_);
    reader_.Open(stream);
    const Point size = reader_.OpenedSize();
    width_ = size.x > 0 ? static_cast<uint32_t>(size.x) : 0;
    height_ = size.y > 0 ? static_cast<uint32_t>(size.y) : 0;
  }

  uint32_t Width() const override { return width_; }
  uint32_t Height() const override { return height_; }
  Reader& Opened() { return reader_; }

  void Decode(RasterImage& raster, EncodeSettings&, std::vector<std::string>&) override { reader_.ReadOpened(raster); }

private:
  Reader reader_;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
};

// How a writer that offers the raw-image interface is driven: it looks at
// the store before it writes.
template <typename Writer>
void WriteAfterInitialize(Writer& writer, Stream& stream, RasterImage& raster) {
  writer.Initialize(raster);
  writer.WriteImage(&stream, &raster);
  writer.Finalize(raster);
}

}  // namespace talvik
