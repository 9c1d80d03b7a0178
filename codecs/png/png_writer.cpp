/*
 * Writes an image as a non-interlaced PNG file. InternalWrite fixes the chunk order. ChooseHeader,
 * run from EmitHeader, settles the colour type, palette, transparency and pixel size, and the
 * later steps work from those members, so the header has to come first. FillRow then makes the
 * bytes of each row for PngImageDataWriter: copied directly, looked up in the palette, or
 * converted by a sample writer. RasterPngWriter adds only the choice of settings from the store's
 * layout.
 */
#include "codecs/png/png_writer.h"

#include <algorithm>

#include "codecs/png/png_output_pixels.h"
#include "imaging/big_endian.h"
#include "codecs/png/png_chunk_writer.h"
#include "codecs/png/png_samples.h"
#include "codecs/png/png_exception.h"
#include "codecs/png/png_image_data_writer.h"
#include "codecs/png/png_metadata_writer.h"
#include "imaging/raster_image.h"

namespace talvik {

namespace {

constexpr uint8_t kPaletteBitDepth = 8;
// The raster's layouts that the writer indexes, and the widest channel it
// writes as one byte.
constexpr uint8_t kMaxIndexedDepth = 8;
constexpr uint8_t kMaxByteChannel = 8;

// Undoes the widening of a byte by repetition: 0x8080 gives 0x80 again.
constexpr uint8_t High(uint16_t value) { return static_cast<uint8_t>(value >> 8); }

}  // namespace

PngWriter::PngWriter() = default;
PngWriter::~PngWriter() = default;

void PngWriter::InternalWrite(Stream& stream, AbstractImage& image) {
  // The lookup belongs to one image's palette. Clearing it here as well as at the end drops one
  // left behind by a write that threw.
  paletteLookup_.reset();
  EmitHeader(stream, image);
  if (Metadata != nullptr) EmitMetadataChunks(stream, *Metadata);
  // The format wants PLTE before tRNS and both before the image data, so these steps cannot change
  // places.
  if (header_.ColorType == kColorTypePalette) EmitPalette(stream);
  if (needTransparencyChunk_) EmitTransparency(stream);
  EmitImageData(stream, image);
  EmitEnd(stream);
  paletteLookup_.reset();
}

// Callers with data fill chunk_ first. IEND passes length 0 because chunk_ may still hold an
// earlier chunk's bytes.
void PngWriter::EmitCurrentChunk(Stream& stream, PngChunkKind kind, uint32_t length) {
  chunk_.SetKind(kind);
  chunk_.Length = length;
  EmitChunk(stream, chunk_);
}

void PngWriter::EmitHeader(Stream& stream, AbstractImage& image) {
  EmitSignature(stream);
  header_ = PngHeader{};
  ChooseHeader(image, header_);
  EmitHeaderChunk(stream, header_);
}

void PngWriter::ChooseHeader(AbstractImage& image, PngHeader& header) {
  header.Width = static_cast<uint32_t>(image.Width());
  header.Height = static_cast<uint32_t>(image.Height());
  png::AlphaClass alphaClass = png::AlphaClass::Opaque;
  // Without AlphaOutput the pixels are not examined and the image counts as opaque, so the file
  // gets neither a tRNS chunk nor an alpha channel.
  if (AlphaOutput) {
    const png::AlphaScanResult scan = png::ClassifyAlpha(image, GrayOutput, WordSamples);
    alphaClass = scan.alphaClass;
    transparentKey_ = scan.transparentKey;
  }
  if (PaletteOutput) {
    ChoosePalette(image);
    header.ColorType = kColorTypePalette;
    header.BitDepth = kPaletteBitDepth;
    pixelBytes_ = 1;
    // PLTE entries have no alpha, so an indexed file needs tRNS for any transparency. The other
    // types need it only for a single transparent colour, since full alpha travels in the pixels.
    needTransparencyChunk_ = alphaClass != png::AlphaClass::Opaque;
  } else {
    header.ColorType = alphaClass == png::AlphaClass::FullAlpha ? kColorTypeGrayAlpha : kColorTypeGray;
    // The colour bit turns gray (0) into RGB (2) and gray with alpha (4) into RGBA (6).
    if (!GrayOutput) header.ColorType |= kColorTypeColorBit;
    header.BitDepth = WordSamples ? 16 : 8;
    needTransparencyChunk_ = alphaClass == png::AlphaClass::TransparentColor;
    sampleFormat_ = png::SampleFormatOf(header.ColorType, WordSamples);
    pixelBytes_ = sampleFormat_.pixelBytes;
  }
  header.CompressionMethod = 0;
  header.FilterMethod = 0;
  header.InterlaceMethod = kInterlaceNone;
}

// A palette image lends its own palette, which must stay alive and unchanged until the write ends.
// For other images one is built and kept in ownPalette_, with outputPalette_ pointing at it.
void PngWriter::ChoosePalette(AbstractImage& image) {
  ownPalette_.reset();
  if (image.PaletteMode()) {
    outputPalette_ = image.GetPalette();
    png::CheckPaletteSize(*outputPalette_);
  } else {
    ownPalette_ = png::BuildOutputPalette(image);
    outputPalette_ = ownPalette_.get();
  }
  paletteLookup_ = std::make_unique<png::PaletteLookup>(*outputPalette_);
}

void PngWriter::EmitPalette(Stream& stream) {
  const int count = outputPalette_->Count();
  chunk_.Resize(static_cast<uint32_t>(count * kPaletteEntryBytes));
  uint8_t* out = chunk_.Data.data();
  for (int i = 0; i < count; ++i, out += kPaletteEntryBytes) {
    const Rgba16 color = outputPalette_->GetColor(i);
    out[0] = High(color.red);
    out[1] = High(color.green);
    out[2] = High(color.blue);
  }
  EmitCurrentChunk(stream, PngChunkKind::ckPLTE, chunk_.Length);
}

void PngWriter::EmitTransparency(Stream& stream) {
  switch (header_.ColorType) {
    case kColorTypeGray: {
      const uint16_t gray = ColorToGray(transparentKey_);
      chunk_.Resize(kGrayKeyBytes);
      // The key takes two bytes even for 8-bit samples, with the value in the low one: gray 0x8080
      // is written as 0x0080.
      WriteBigEndian16(chunk_.Data.data(), WordSamples ? gray : High(gray));
      break;
    }
    case kColorTypeRgb: {
      chunk_.Resize(kRgbKeyBytes);
      const uint16_t samples[] = {transparentKey_.red, transparentKey_.green, transparentKey_.blue};
      for (size_t k = 0; k < std::size(samples); ++k)
        WriteBigEndian16(chunk_.Data.data() + 2 * k, WordSamples ? samples[k] : High(samples[k]));
      break;
    }
    case kColorTypePalette: {
      // Entries after the last translucent one are opaque by the PNG rule.
      int last = outputPalette_->Count() - 1;
      while (last >= 0 && outputPalette_->GetColor(last).alpha == AlphaOpaque) --last;
      // If entry 1 of 4 is the last translucent one, last is 1 and the chunk holds 2 bytes, one
      // for each of entries 0 and 1.
      chunk_.Resize(static_cast<uint32_t>(last + 1));
      for (int i = 0; i <= last; ++i) chunk_.Data[static_cast<size_t>(i)] = High(outputPalette_->GetColor(i).alpha);
      break;
    }
    default:
      throw PNGImageException("tRNS chunk forbidden for full alpha channels");
  }
  EmitCurrentChunk(stream, PngChunkKind::cktRNS, chunk_.Length);
}

uint8_t PngWriter::ChooseRowFilter(const uint8_t* current, const uint8_t* previous, size_t length) {
  return ChooseFilterForRow(AdaptiveFilters, header_, current, previous, length, pixelBytes_);
}

void PngWriter::FillRow(AbstractImage& image, int y, uint8_t* row) {
  if (header_.ColorType == kColorTypePalette) {
    FillIndexRow(image, y, row);
    return;
  }
  // The direct copy works only for 8-bit RGB or RGBA output from an image that allows it.
  // Otherwise the row is fetched as colours and converted pixel by pixel.
  if (png::FillRowDirect(image, header_.ColorType, header_.BitDepth, y, row)) return;
  rowColors_.resize(static_cast<size_t>(image.Width()));
  image.GetRow(y, rowColors_.data());
  for (const Rgba16& color : rowColors_) {
    sampleFormat_.write(color, row);
    row += pixelBytes_;
  }
}

// Each index is narrowed to one byte, so the palette may hold at most 256 entries. An image with
// its own indexes passes them on unchanged, and others have each colour looked up.
void PngWriter::FillIndexRow(AbstractImage& image, int y, uint8_t* row) {
  const int width = image.Width();
  if (image.PaletteMode()) {
    for (int x = 0; x < width; ++x) row[x] = static_cast<uint8_t>(image.GetIndex(x, y));
    return;
  }
  rowColors_.resize(static_cast<size_t>(width));
  image.GetRow(y, rowColors_.data());
  for (int x = 0; x < width; ++x) row[x] = static_cast<uint8_t>(paletteLookup_->IndexOf(rowColors_[static_cast<size_t>(x)]));
}

void PngWriter::EmitImageData(Stream& stream, AbstractImage& image) {
  const size_t rowLength = size_t{pixelBytes_} * static_cast<size_t>(image.Width());
  PngImageDataWriter data(stream, static_cast<uint32_t>(image.Height()), rowLength, pixelBytes_,
                          ZlibLevelOf(DeflateLevel), DeflateStrategy);
  // The filter choice compares the finished row with the one before it, so rows go top to bottom
  // and each is filled before its filter is chosen.
  for (int y = 0; y < image.Height(); ++y) {
    FillRow(image, y, data.Row());
    data.CompressRow(ChooseRowFilter(data.Row(), data.PreviousRow(), rowLength));
  }
  data.Finish();
}

void PngWriter::EmitEnd(Stream& stream) { EmitCurrentChunk(stream, PngChunkKind::ckIEND, 0); }

// Has to run before the write, since ChooseHeader reads these settings. A colour store of depth 16
// with 5, 6 and 5 bits a channel becomes 8-bit RGB. A gray store of depth 8 sets both GrayOutput
// and PaletteOutput, and the palette wins.
void RasterPngWriter::Initialize(RasterImage& store) {
  const RawImageDescription& d = store.DataDescription();
  AlphaOutput = d.AlphaBits != 0;
  GrayOutput = d.Format == RawImageFormat::fmtGray;
  PaletteOutput = d.Depth <= kMaxIndexedDepth;
  // Only the colour channels decide the sample width; alpha follows them.
  WordSamples = d.RedBits > kMaxByteChannel || d.GreenBits > kMaxByteChannel || d.BlueBits > kMaxByteChannel;
}

// Nothing needs undoing: the settings stay until the next Initialize overwrites them.
void RasterPngWriter::Finalize(RasterImage&) {}

}  // namespace talvik
