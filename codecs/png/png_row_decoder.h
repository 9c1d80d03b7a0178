// A PNG decoder that hands its image row by row: chunks are read from the
// stream as rows need them, large chunks in pieces, and the image data is
// inflated and unfiltered one row at a time. Only the zlib state, two file
// rows and a block for skipping are held, never the file or the image.
#pragma once

#include <cstdint>
#include <memory>

#include "codecs/png/png_chunk_reader.h"
#include "codecs/png/png_color_chunks.h"
#include "codecs/png/png_filtered_rows.h"
#include "codecs/png/png_image_data_stream.h"
#include "codecs/png/png_layout.h"
#include "codecs/png/png_metadata_chunks.h"
#include "codecs/png/png_output_rows.h"
#include "codecs/png/png_pixel_colors.h"
#include "codecs/png/zlib_streams.h"
#include "imaging/palette.h"
#include "imaging/image_source.h"

namespace talvik {

// The rows are those of png::OutputLayoutOf, with the colours the
// whole-file reader decodes. Failures are the whole-file reader's, raised
// when the decode reaches them: everything up to the first image data is
// read when the decoder is made, later chunks as the rows come, and the rest
// of the file up to IEND with the last row. PLTE and tRNS chunks after the
// first image data cannot change the rows and are skipped, and so are
// metadata chunks there; those before it fill the source's info
// (png_metadata_chunks.h), also for an interlaced file.
class PngRowDecoder : public ImageSource {
public:
  // Reads from the stream's position, which must outlive the decoder.
  explicit PngRowDecoder(Stream& stream);
  ~PngRowDecoder() override;
  PngRowDecoder(const PngRowDecoder&) = delete;
  PngRowDecoder& operator=(const PngRowDecoder&) = delete;

  // An interlaced (Adam7) file has no complete row before its last pass and
  // cannot stream: the decoder stops after the header, Layout() tells only
  // the size, and ReadRow raises std::logic_error. Decode such a file whole.
  bool Interlaced() const { return interlaced_; }

  uint32_t StoredWidth() const override { return header_.Width; }
  uint32_t StoredHeight() const override { return header_.Height; }
  const RowLayout& Layout() const override { return layout_; }
  void ReadRow(uint8_t* row) override;

private:
  void ReadHeader(Stream& stream);
  void ReadChunksBeforeImageData();
  void StartImageData();

  PngChunkReader chunks_;
  PngHeader header_;
  bool interlaced_ = false;
  RowLayout layout_;

  Palette palette_;
  png::ColorChunks colorChunks_;
  png::MetadataChunks metadata_;

  png::SampleLayout samples_;
  png::PixelColors colors_;
  std::unique_ptr<png::OutputRows> output_;
  PngImageDataStream imageData_;
  std::unique_ptr<DecompressionStream> decompressor_;
  png::FilteredRows rows_;
  uint32_t rowsRead_ = 0;
};

}  // namespace talvik
