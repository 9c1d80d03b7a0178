#include "codecs/png/png_row_decoder.h"

#include <array>
#include <stdexcept>

#include "codecs/png/png_chunk_rules.h"
#include "codecs/png/png_header_check.h"
#include "codecs/png/png_raster_description.h"
#include "imaging/image_handler.h"

namespace talvik {

namespace {

// Pixels of 8 bits or fewer reach 256 palette entries at most: PLTE and tRNS
// data past that cannot change a row, so it is checked but not kept.
constexpr uint32_t kPaletteEntryBytes = 3;
constexpr uint32_t kMaxUsablePaletteEntries = 256;
constexpr size_t kHeldChunkBytes = kMaxUsablePaletteEntries * kPaletteEntryBytes;

}  // namespace

PngRowDecoder::PngRowDecoder(Stream& stream) : chunks_(stream), imageData_(chunks_) {
  ReadHeader(stream);
  layout_ = png::OutputLayoutOf(header_, false);
  if (interlaced_) return;
  ValidatePngHeader(header_);
  CheckPngRasterSize(header_, false);
  ReadChunksBeforeImageData();
  StartImageData();
}

PngRowDecoder::~PngRowDecoder() = default;

// The checks of the whole-file reader's format check, in its order.
void PngRowDecoder::ReadHeader(Stream& stream) {
  if (!ReadPngSignature(stream)) RaiseWrongImageFormat();
  chunks_.Next();
  std::array<uint8_t, png_header::kLength> bytes{};
  chunks_.Read(bytes.data(), bytes.size());
  chunks_.Finish();
  header_ = HeaderOfFirstChunk(bytes.data(), chunks_.Current().Length);
  if (!IsReadableHeader(header_)) RaiseWrongImageFormat();
  interlaced_ = header_.InterlaceMethod == kInterlaceAdam7;
}

// Leaves the chunk reader at the head of the first IDAT chunk, or of IEND.
void PngRowDecoder::ReadChunksBeforeImageData() {
  for (;;) {
    chunks_.Next();
    switch (chunks_.Current().Kind) {
      case ckIHDR:
        RaiseSecondHeader();
      case ckPLTE:
        ApplyPalette();
        break;
      case cktRNS:
        ApplyTransparency();
        break;
      case ckIDAT:
      case ckIEND:
        return;
      default:
        CheckUnknownChunk(chunks_.Current().Code);
        break;
    }
  }
}

void PngRowDecoder::ApplyPalette() {
  if (header_.ColorType != kColorTypePalette) return;
  const uint32_t length = chunks_.Current().Length;
  CheckPaletteLength(length);
  std::array<uint8_t, kHeldChunkBytes> data{};
  const auto held = static_cast<uint32_t>(chunks_.Read(data.data(), data.size()));
  ReadPaletteEntries(palette_, data.data(), held);
  paletteEntries_ = length / kPaletteEntryBytes;
  paletteSeen_ = true;
}

void PngRowDecoder::ApplyTransparency() {
  const uint32_t length = chunks_.Current().Length;
  std::array<uint8_t, kHeldChunkBytes> data{};
  switch (header_.ColorType) {
    case kColorTypeGray:
    case kColorTypeRgb: {
      const auto held = static_cast<uint32_t>(chunks_.Read(data.data(), data.size()));
      if (ReadTransparentKey(header_, data.data(), held, transparentSample_)) useTransparentColor_ = true;
      break;
    }
    case kColorTypePalette: {
      CheckPaletteAlphaCount(paletteSeen_, paletteEntries_, length);
      const auto held = static_cast<uint32_t>(chunks_.Read(data.data(), kMaxUsablePaletteEntries));
      SetPaletteAlphas(palette_, data.data(), held);
      paletteHasAlpha_ = true;
      break;
    }
    default:
      break;  // images with an alpha channel have no use for tRNS
  }
}

void PngRowDecoder::StartImageData() {
  if (header_.ColorType == kColorTypePalette && !paletteSeen_) RaisePaletteMissing();
  const bool transparency = paletteHasAlpha_ || useTransparentColor_;
  CheckPngRasterSize(header_, transparency);
  if (header_.ColorType == kColorTypePalette)
    colors_.UsePalette(palette_);
  else
    colors_.UseSamples(header_.ColorType, header_.BitDepth, useTransparentColor_, transparentSample_);
  output_ = std::make_unique<png::OutputRows>(header_, transparency, colors_);
  layout_ = output_->Layout();
  samples_ = png::SampleLayoutOf(header_.ColorType, header_.BitDepth);
  decompressor_ = std::make_unique<DecompressionStream>(imageData_);
  rows_.Begin(static_cast<size_t>(png::RowBytes(header_.Width, samples_)));
}

void PngRowDecoder::ReadRow(uint8_t* row) {
  if (interlaced_) throw std::logic_error("an interlaced PNG file cannot be read row by row");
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
