// The PNG reader: checks the signature and header, reads and CRC-checks every
// chunk up to IEND, then inflates the IDAT data straight from the file and
// stores each pixel of every standard colour type and bit depth, plain or
// Adam7-interlaced. Whatever the file holds or declares, the working memory
// beside the image stays bounded: chunks are not copied whole, and rows are
// converted in pieces.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "codecs/png/png_chunk_reader.h"
#include "codecs/png/png_color_chunks.h"
#include "codecs/png/png_constants.h"
#include "codecs/png/png_filtered_rows.h"
#include "codecs/png/png_image_data_stream.h"
#include "codecs/png/png_layout.h"
#include "codecs/png/png_pixel_colors.h"
#include "codecs/png/png_samples.h"
#include "codecs/png/zlib_streams.h"
#include "imaging/image_handler.h"
#include "imaging/palette.h"
#include "imaging/raw_image_interfaces.h"

namespace talvik {

class PngReader : public ImageReader {
public:
  PngReader();
  ~PngReader() override;

  // Width and height from the header, without decoding; (0, 0) when the
  // stream does not start like a PNG file.
  Point PeekImageSize(Stream& stream) override;

  // After Open: the header's width and height.
  Point OpenedSize() const override;

protected:
  bool InternalCheck(Stream& stream) override;
  // The header's gate (ValidatePngHeader), before anything is allocated.
  void InternalOpen(Stream& stream) override;
  void InternalRead(Stream& stream, AbstractImage& image) override;

  // Raises "Image too large" before the image is sized when the layout it
  // will get cannot fit the raster limit. The base leaves that to the
  // image's own SetSize.
  virtual void CheckDestinationSize(AbstractImage& image) const;
  virtual void DispatchChunk(AbstractImage& image);
  virtual void ApplyPalette(AbstractImage& image);
  virtual void ApplyTransparency();
  // Inflates, unfilters and stores every row of every pass.
  virtual void DecodeImageData(AbstractImage& image);

  const PngHeader& Header() const { return header_; }
  bool UseTransparentColor() const { return colorChunks_.UseTransparentColor(); }

private:
  // How decoded pixels reach the image, chosen once all chunks are read.
  enum class PixelSetter { Indexes, PaletteColors, Colors, ColorsWithKey };

  void BeginRead(Stream& stream);
  void ChooseReadingPalette(AbstractImage& image);
  void EndRead();
  void ReadChunks(AbstractImage& image);
  void NoteImageDataStart();
  // The image data from the first IDAT chunk on, read again from the file.
  void StartImageData();
  void ChoosePixelSetter(const AbstractImage& image);
  void DecodePass(AbstractImage& image, const png::PngPass& pass);
  void StoreRow(AbstractImage& image, const png::PngPass& pass, uint32_t y, const uint8_t* row);
  void StoreFullRow(AbstractImage& image, uint32_t y, uint32_t pixels, png::SampleReader& samples);
  // The colour of a raw value; false for a palette index past the palette.
  bool PixelColor(uint64_t raw, Rgba16& color) const;

  PngHeader header_;
  png::SampleLayout layout_;
  PixelSetter setter_ = PixelSetter::Colors;

  // The chunks of the file being read; the current chunk's first data bytes.
  std::unique_ptr<PngChunkReader> chunks_;
  std::span<const uint8_t> chunkData_;
  // Where the chunk being read starts, the first IDAT chunk (IEND when there
  // is none) and the end of IEND, in the file.
  int64_t chunkStart_ = 0;
  int64_t firstImageData_ = -1;
  int64_t endOfChunks_ = 0;
  std::unique_ptr<PngImageDataStream> imageData_;
  std::unique_ptr<DecompressionStream> decompressor_;
  bool endReached_ = false;

  Palette* readingPalette_ = nullptr;  // the image's palette or ownPalette_
  std::unique_ptr<Palette> ownPalette_;
  png::ColorChunks colorChunks_;
  png::PixelColors colors_;  // chosen with the pixel setter

  png::FilteredRows rows_;
  // The colours of one piece of a row.
  std::vector<Rgba16> rowColors_;
};

// The reader for the raster store: with DescriptionFromFile it gives the
// destination RasterImage a layout that keeps the file's precision and
// transparency before any pixel is stored.
class RasterPngReader : public PngReader, public IRawImageReader {
public:
  bool DescriptionFromFile() const override { return descriptionFromFile_; }
  void SetDescriptionFromFile(bool value) override { descriptionFromFile_ = value; }
  // The last palette file read had a tRNS chunk.
  bool PaletteHasAlpha() const { return paletteHasAlpha_; }

protected:
  void InternalRead(Stream& stream, AbstractImage& image) override;
  void CheckDestinationSize(AbstractImage& image) const override;
  void ApplyTransparency() override;
  void DecodeImageData(AbstractImage& image) override;

private:
  bool descriptionFromFile_ = false;
  bool paletteHasAlpha_ = false;
};

}  // namespace talvik
