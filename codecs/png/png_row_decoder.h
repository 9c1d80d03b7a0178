// A PNG decoder that hands its image row by row, over the one chunk walk
// (png_decoder.h): chunks are read from the stream as rows need them, large
// chunks in pieces, and the image data is inflated and unfiltered one row at
// a time. Only the zlib state, two file rows and a block for skipping are
// held, never the file or the image.
#pragma once

#include <cstdint>
#include <memory>

#include "codecs/png/png_decoder.h"
#include "codecs/png/png_output_rows.h"
#include "codecs/png/png_samples.h"
#include "imaging/image_source.h"
#include "imaging/palette.h"
#include "imaging/raster_image.h"

namespace talvik {

// The rows are those of png::OutputLayoutOf, with the colours the
// whole-file reader decodes. Failures are the whole-file reader's, raised
// when the decode reaches them: everything up to the first image data is
// read when the decoder is made, later chunks as the rows come, and the rest
// of the file up to IEND with the last row. PLTE and tRNS chunks after the
// first image data cannot change the rows and are skipped, and so are
// metadata chunks there; those before it fill the source's info (the colour
// description and png_metadata_chunks.h), also for an interlaced file.
class PngRowDecoder : public ImageSource {
public:
  // Reads from the stream's position, which must outlive the decoder.
  explicit PngRowDecoder(Stream& stream);
  ~PngRowDecoder() override;
  PngRowDecoder(const PngRowDecoder&) = delete;
  PngRowDecoder& operator=(const PngRowDecoder&) = delete;

  // An interlaced (Adam7) file has no complete row before its last pass and
  // cannot stream: the decoder stops before its image data, Layout() tells
  // only the size, and ReadRow raises std::logic_error. DecodeWhole goes on
  // from there instead.
  bool Interlaced() const { return decoder_.Interlaced(); }
  // Decodes an interlaced file's image, going on with the same walk, into a
  // new layout of the raster that keeps its precision and transparency, as
  // the whole-image reader does. Once.
  void DecodeWhole(RasterImage& raster);

  uint32_t StoredWidth() const override { return decoder_.Header().Width; }
  uint32_t StoredHeight() const override { return decoder_.Header().Height; }
  const RowLayout& Layout() const override { return layout_; }
  void ReadRow(uint8_t* row) override;

private:
  void StartImageData();

  PngDecoder decoder_;
  RowLayout layout_;
  Palette palette_;
  png::PixelColors colors_;
  std::unique_ptr<png::OutputRows> output_;
  uint32_t rowsRead_ = 0;
};

}  // namespace talvik
