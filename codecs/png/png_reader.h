// The PNG reader: checks the signature and header, then walks the chunks up
// to IEND once (png_decoder.h), inflating the image data as its IDAT chunks
// pass and storing each pixel of every standard colour type and bit depth,
// plain or Adam7-interlaced. Whatever the file holds or declares, the
// working memory beside the image stays bounded: chunks are not copied
// whole, and rows are converted in pieces.
//
// What the reader tells about a file is what a walk over every chunk first
// and a decode after it would tell: PLTE and tRNS count wherever they stand
// before IEND (a file that has them after its image data, which the format
// forbids, is decoded a second time with them), and a broken chunk anywhere
// fails the read with its message even where the image data failed before
// it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "codecs/png/png_constants.h"
#include "codecs/png/png_decoder.h"
#include "codecs/png/png_layout.h"
#include "codecs/png/png_samples.h"
#include "imaging/image_handler.h"
#include "imaging/palette.h"
#include "imaging/raster_image.h"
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
  // Called once the colour chunks are known, just before the first row is
  // stored (again before a second decode): a raster reader chooses its
  // layout there. The base does nothing.
  virtual void ChooseLayout(AbstractImage& image, const png::ColorChunks& colors);

  const PngHeader& Header() const { return header_; }

private:
  PngHeader header_;
  // From InternalOpen to the end of InternalRead.
  std::unique_ptr<PngDecoder> decoder_;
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
  void ChooseLayout(AbstractImage& image, const png::ColorChunks& colors) override;

private:
  bool descriptionFromFile_ = false;
  bool paletteHasAlpha_ = false;
};

// The image data of a decoder that stands at its first IDAT chunk (its
// chunks before it read into the palette), decoded by the whole-image
// reader's rules into the image, which has the header's size. chooseLayout
// runs before the first row is stored. Answers where the file's chunks end,
// after IEND.
int64_t DecodePngImage(PngDecoder& decoder, Palette& palette, AbstractImage& image,
                       const std::function<void(const png::ColorChunks&)>& chooseLayout);

// The whole image of such a decoder in a new layout of the raster that keeps
// the file's precision and transparency, as RasterPngReader gives it: the
// header's gate, the raster limit, then DecodePngImage.
void DecodePngIntoRaster(PngDecoder& decoder, Palette& palette, RasterImage& raster);

}  // namespace talvik
