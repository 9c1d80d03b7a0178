/*
 * Decodes a PNG one row per call. The constructor takes the chunk walk to the first image data,
 * each ReadRow unfilters and converts one file row, and the last one also walks the remaining
 * chunks. Interlaced files stop before their image data and continue through DecodeWhole on the
 * same walk.
 */
#include "codecs/png/png_row_decoder.h"

#include <stdexcept>

#include "codecs/png/png_header_check.h"
#include "codecs/png/png_layout.h"
#include "codecs/png/png_reader.h"
#include "imaging/image_handler.h"

namespace talvik {

PngRowDecoder::PngRowDecoder(Stream& stream) : decoder_(stream) {
  if (!decoder_.ReadHeader()) RaiseWrongImageFormat();
  const PngHeader& header = decoder_.Header();
  layout_ = png::OutputLayoutOf(header, false);
  if (Interlaced()) {
    decoder_.ReadChunksBeforeImageData(palette_, &Info());
    return;
  }
  CheckPngFormat(header);
  CheckStreamedPngSize(header, false, decoder_.StreamSize());
  decoder_.ReadChunksBeforeImageData(palette_, &Info());
  StartImageData();
}

PngRowDecoder::~PngRowDecoder() = default;

void PngRowDecoder::StartImageData() {
  const png::ColorChunks& colors = decoder_.Colors();
  colors.CheckPaletteSeen();
  const PngHeader& header = decoder_.Header();
  const bool transparency = colors.HasTransparency();
  // Checked again because the constructor's check ran before the chunks were read and had to
  // assume no transparency.
  CheckStreamedPngSize(header, transparency, decoder_.StreamSize());
  colors.Use(colors_, palette_);
  output_ = std::make_unique<png::OutputRows>(header, transparency, colors_);
  layout_ = output_->Layout();
  decoder_.StartImageData(nullptr);
  // The length is that of the packed file row, not of the output row: 10 gray pixels at 1 bit fill
  // 2 bytes.
  decoder_.BeginPass(static_cast<size_t>(png::RowBytes(header.Width, png::SampleLayoutOf(header.ColorType, header.BitDepth))));
}

void PngRowDecoder::DecodeWhole(RasterImage& raster) {
  if (!Interlaced()) throw std::logic_error("a PNG file that streams is not decoded whole");
  DecodePngIntoRaster(decoder_, palette_, raster);
}

void PngRowDecoder::ReadRow(uint8_t* row) {
  if (Interlaced()) throw std::logic_error("an interlaced PNG file cannot be read row by row");
  if (rowsRead_ >= layout_.height) throw std::logic_error("PNG row read past the last row");
  output_->Convert(decoder_.NextRow(), row);
  if (++rowsRead_ == layout_.height) {
    // The whole-file reader refuses a file whose later chunks are broken;
    // so does this one, with its last row.
    decoder_.ReleaseRows();
    decoder_.ReadChunksToEnd();
  }
}

}  // namespace talvik
