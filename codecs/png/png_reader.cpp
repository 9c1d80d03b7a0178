#include "codecs/png/png_reader.h"

#include <algorithm>
#include <climits>

#include "codecs/png/png_byte_order.h"
#include "codecs/png/png_chunk_io.h"
#include "codecs/png/png_chunk_rules.h"
#include "codecs/png/png_direct_rows.h"
#include "codecs/png/png_header_check.h"
#include "imaging/error_texts.h"

namespace talvik {

namespace {

// The most room reserved for the image data before it is read.
constexpr int64_t kMaxReservedImageData = int64_t{64} << 20;
constexpr size_t kPeekSizeOffset = 16;  // signature, IHDR length and code

}  // namespace

PngReader::PngReader() = default;
PngReader::~PngReader() = default;

bool PngReader::InternalCheck(Stream& stream) {
  if (!ReadPngSignature(stream)) return false;
  ReadNextChunk(stream, chunk_);
  header_ = HeaderOfFirstChunk(chunk_.Data.data(), chunk_.Length);
  return IsReadableHeader(header_);
}

Point PngReader::PeekImageSize(Stream& stream) {
  const int64_t start = stream.Position();
  if (!ReadPngSignature(stream)) return Point{0, 0};
  if (stream.Seek(start + static_cast<int64_t>(kPeekSizeOffset), SeekOrigin::Begin) !=
      start + static_cast<int64_t>(kPeekSizeOffset))
    return Point{0, 0};
  std::array<uint8_t, 8> size{};
  if (stream.Read(size.data(), size.size()) != size.size()) return Point{0, 0};
  const uint32_t width = png::ReadBigEndian32(size.data());
  const uint32_t height = png::ReadBigEndian32(size.data() + 4);
  if (width > INT_MAX || height > INT_MAX) return Point{0, 0};
  return Point{static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

void PngReader::CheckDestinationSize(AbstractImage&) const {}

void PngReader::BeginRead() {
  layout_ = png::SampleLayoutOf(header_.ColorType, header_.BitDepth);
  compressedData_ = std::make_unique<MemoryStream>();
  endReached_ = false;
  readingPalette_ = nullptr;
  paletteSeen_ = false;
  useTransparentColor_ = false;
  transparentSample_ = 0;
}

void PngReader::EndRead() {
  decompressor_.reset();
  compressedData_.reset();
  readingPalette_ = nullptr;
  ownPalette_.reset();
  rows_.Release();
  colors_ = {};
  rowColors_ = {};
}

void PngReader::InternalRead(Stream& stream, AbstractImage& image) {
  ValidatePngHeader(header_);
  CheckDestinationSize(image);
  BeginRead();
  // The image data cannot be longer than the rest of the file: room for all
  // of it up front saves growing the buffer chunk by chunk.
  compressedData_->Reserve(static_cast<size_t>(std::clamp<int64_t>(stream.Remaining(), 0, kMaxReservedImageData)));
  try {
    image.SetSize(static_cast<int>(header_.Width), static_cast<int>(header_.Height));
    ReadChunks(stream, image);
    if (header_.ColorType == kColorTypePalette && !paletteSeen_) RaisePaletteMissing();
    compressedData_->SetPosition(0);
    decompressor_ = std::make_unique<DecompressionStream>(*compressedData_);
    DecodeImageData(image);
  } catch (...) {
    EndRead();
    throw;
  }
  EndRead();
}

void PngReader::ReadChunks(Stream& stream, AbstractImage& image) {
  while (!endReached_) {
    ReadNextChunk(stream, chunk_);
    DispatchChunk(image);
  }
}

void PngReader::DispatchChunk(AbstractImage& image) {
  switch (chunk_.Kind) {
    case ckIHDR:
      RaiseSecondHeader();
    case ckPLTE:
      ApplyPalette(image);
      break;
    case cktRNS:
      ApplyTransparency();
      break;
    case ckIDAT:
      AppendImageData();
      break;
    case ckIEND:
      endReached_ = true;
      break;
    default:
      CheckUnknownChunk(chunk_.Code);
      break;
  }
}

// IDAT chunks are concatenated in file order, whatever stands between them.
void PngReader::AppendImageData() {
  if (chunk_.Length > 0) compressedData_->WriteBuffer(chunk_.Data.data(), chunk_.Length);
}

void PngReader::ApplyPalette(AbstractImage& image) {
  if (header_.ColorType != kColorTypePalette) return;
  if (readingPalette_ == nullptr) {
    if (image.PaletteMode()) {
      readingPalette_ = image.GetPalette();
    } else {
      ownPalette_ = std::make_unique<Palette>(0);
      readingPalette_ = ownPalette_.get();
    }
  }
  CheckPaletteLength(chunk_.Length);
  ReadPaletteEntries(*readingPalette_, chunk_.Data.data(), chunk_.Length);
  paletteSeen_ = true;
}

void PngReader::ApplyTransparency() {
  const uint8_t* data = chunk_.Data.data();
  switch (header_.ColorType) {
    case kColorTypeGray:
    case kColorTypeRgb:
      if (ReadTransparentKey(header_, data, chunk_.Length, transparentSample_)) useTransparentColor_ = true;
      break;
    case kColorTypePalette:
      CheckPaletteAlphaCount(paletteSeen_, paletteSeen_ ? readingPalette_->Count() : 0, chunk_.Length);
      SetPaletteAlphas(*readingPalette_, data, chunk_.Length);
      break;
    default:
      break;  // images with an alpha channel have no use for tRNS
  }
}

void PngReader::ChoosePixelSetter(const AbstractImage& image) {
  if (header_.ColorType == kColorTypePalette) {
    setter_ = image.PaletteMode() ? PixelSetter::Indexes : PixelSetter::PaletteColors;
    colors_.UsePalette(*readingPalette_);
  } else {
    setter_ = useTransparentColor_ ? PixelSetter::ColorsWithKey : PixelSetter::Colors;
    colors_.UseSamples(header_.ColorType, header_.BitDepth, useTransparentColor_, transparentSample_);
  }
}

void PngReader::DecodeImageData(AbstractImage& image) {
  ChoosePixelSetter(image);
  for (const png::PngPass& pass : png::PassesOf(header_.Width, header_.Height, header_.InterlaceMethod))
    DecodePass(image, pass);
}

void PngReader::DecodePass(AbstractImage& image, const png::PngPass& pass) {
  const size_t rowBytes = static_cast<size_t>(png::RowBytes(pass.pixels, layout_));
  if (rowBytes == 0 || pass.rows == 0) return;
  rows_.Begin(rowBytes);
  for (uint32_t r = 0; r < pass.rows; ++r)
    StoreRow(image, pass, r * pass.stepY + pass.startY, rows_.Next(*decompressor_, layout_.pixelBytes));
}

bool PngReader::PixelColor(uint64_t raw, Rgba16& color) const { return colors_.Color(raw, color); }

void PngReader::StoreRow(AbstractImage& image, const png::PngPass& pass, uint32_t y, const uint8_t* row) {
  png::SampleReader samples(row, layout_);
  const int py = static_cast<int>(y);
  if (setter_ == PixelSetter::Indexes) {
    for (uint32_t rx = 0; rx < pass.pixels; ++rx)
      image.SetIndex(static_cast<int>(rx * pass.stepX + pass.startX), py, static_cast<int>(samples.Next()));
    return;
  }
  if (pass.FullRows()) {
    if (setter_ == PixelSetter::Colors &&
        png::StoreRowDirect(image, header_.ColorType, header_.BitDepth, py, row, pass.pixels))
      return;
    StoreFullRow(image, y, pass.pixels, samples);
    return;
  }
  for (uint32_t rx = 0; rx < pass.pixels; ++rx) {
    const uint64_t raw = samples.Next();
    Rgba16 color;
    if (!PixelColor(raw, color)) RaiseIndexError(StrPalette, static_cast<int>(raw));
    image.SetColor(static_cast<int>(rx * pass.stepX + pass.startX), py, color);
  }
}

// Stores a whole row at once; a bad palette index still leaves the pixels
// before it stored, exactly as pixel-by-pixel storing would.
void PngReader::StoreFullRow(AbstractImage& image, uint32_t y, uint32_t pixels, png::SampleReader& samples) {
  rowColors_.resize(pixels);
  const int py = static_cast<int>(y);
  for (uint32_t x = 0; x < pixels; ++x) {
    const uint64_t raw = samples.Next();
    if (!PixelColor(raw, rowColors_[x])) {
      for (uint32_t done = 0; done < x; ++done) image.SetColor(static_cast<int>(done), py, rowColors_[done]);
      RaiseIndexError(StrPalette, static_cast<int>(raw));
    }
  }
  image.SetRow(py, rowColors_.data());
}

}  // namespace talvik
