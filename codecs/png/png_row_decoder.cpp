/*
 * Reads everything up to the first IDAT chunk while the decoder is made, so colours and output
 * layout are settled before a row is asked for. ReadRow then pulls one row at a time:
 * decompressor_ inflates what imageData_ delivers, rows_ undoes the filter, and output_ converts
 * the result into the caller's buffer. Rows come strictly from top to bottom, counted by
 * rowsRead_. An interlaced file leaves construction early, without any of the row objects.
 */
#include "codecs/png/png_row_decoder.h"

#include <stdexcept>

#include "codecs/png/png_chunk_rules.h"
#include "codecs/png/png_header_check.h"
#include "imaging/image_handler.h"

namespace talvik {

PngRowDecoder::PngRowDecoder(Stream& stream) : chunks_(stream), imageData_(chunks_) {
  ReadHeader(stream);
  // Provisional, as no tRNS chunk has been seen yet. It stays for an interlaced file; otherwise
  // StartImageData replaces it.
  layout_ = png::OutputLayoutOf(header_, false);
  if (interlaced_) {
    ReadChunksBeforeImageData();
    chunks_.GiveBackUnread();
    return;
  }
  CheckPngFormat(header_);
  // Checked once without transparency, before further chunks are read, and again in StartImageData
  // once a tRNS chunk may have widened the rows.
  CheckStreamedPngSize(header_, false, chunks_.StreamSize());
  ReadChunksBeforeImageData();
  StartImageData();
}

PngRowDecoder::~PngRowDecoder() = default;

// The checks of the whole-file reader's format check, in its order.
void PngRowDecoder::ReadHeader(Stream& stream) {
  if (!ReadPngSignature(stream)) RaiseWrongImageFormat();
  header_ = ReadPngHeader(chunks_);
  colorChunks_.Begin(header_);
  if (!IsReadableHeader(header_)) RaiseWrongImageFormat();
  interlaced_ = header_.InterlaceMethod == kInterlaceAdam7;
}

// Leaves the chunk reader at the head of the first IDAT chunk, or of IEND.
void PngRowDecoder::ReadChunksBeforeImageData() {
  for (;;) {
    chunks_.Next();
    switch (chunks_.Current().Kind) {
      case PngChunkKind::ckIHDR:
        RaiseSecondHeader();
      case PngChunkKind::ckPLTE:
        colorChunks_.ReadPalette(palette_, chunks_.Current().Length, chunks_.Hold());
        break;
      case PngChunkKind::cktRNS:
        colorChunks_.ReadTransparency(palette_, chunks_.Current().Length, chunks_.Hold());
        break;
      case PngChunkKind::ckIDAT:
      case PngChunkKind::ckIEND:
        return;
      default:
        if (!metadata_.Read(chunks_, Info())) CheckUnknownChunk(chunks_.Current().Code);
        break;
    }
  }
}

void PngRowDecoder::StartImageData() {
  colorChunks_.CheckPaletteSeen();
  const bool transparency = colorChunks_.HasTransparency();
  CheckStreamedPngSize(header_, transparency, chunks_.StreamSize());
  // colors_ has to be filled before OutputRows is built on it.
  colorChunks_.Use(colors_, palette_);
  output_ = std::make_unique<png::OutputRows>(header_, transparency, colors_);
  layout_ = output_->Layout();
  samples_ = png::SampleLayoutOf(header_.ColorType, header_.BitDepth);
  decompressor_ = std::make_unique<DecompressionStream>(imageData_);
  // Sized by the file's samples, not by the output layout: ten 1-bit grey pixels take 2 bytes
  // here.
  rows_.Begin(static_cast<size_t>(png::RowBytes(header_.Width, samples_)));
}

void PngRowDecoder::ReadRow(uint8_t* row) {
  if (interlaced_) throw std::logic_error("an interlaced PNG file cannot be read row by row");
  // With a height of 3 the calls that find 0, 1 and 2 rows read pass, and the fourth raises.
  if (rowsRead_ >= layout_.height) throw std::logic_error("PNG row read past the last row");
  output_->Convert(rows_.Next(*decompressor_, samples_.pixelBytes), row);
  if (++rowsRead_ == layout_.height) {
    // The whole-file reader refuses a file whose later chunks are broken;
    // so does this one, with its last row.
    imageData_.SkipToEnd();
    rows_.Release();
  }
}

}  // namespace talvik
