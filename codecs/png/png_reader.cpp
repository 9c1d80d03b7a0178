#include "codecs/png/png_reader.h"

#include <algorithm>
#include <climits>

#include "imaging/big_endian.h"
#include "codecs/png/png_chunk_rules.h"
#include "codecs/png/png_direct_rows.h"
#include "codecs/png/png_header_check.h"
#include "imaging/error_texts.h"
#include "imaging/size_limits.h"

namespace talvik {

namespace {

// Pixels converted and stored at a time.
constexpr size_t kPeekSizeOffset = 16;  // signature, IHDR length and code

}  // namespace

PngReader::PngReader() = default;
PngReader::~PngReader() = default;

bool PngReader::InternalCheck(Stream& stream) {
  if (!ReadPngSignature(stream)) return false;
  PngChunkReader chunks(stream);
  header_ = ReadPngHeader(chunks);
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
  const uint32_t width = ReadBigEndian32(size.data());
  const uint32_t height = ReadBigEndian32(size.data() + 4);
  if (width > INT_MAX || height > INT_MAX) return Point{0, 0};
  return Point{static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

void PngReader::InternalOpen(Stream&) { ValidatePngHeader(header_); }

Point PngReader::OpenedSize() const {
  return Point{static_cast<int32_t>(header_.Width), static_cast<int32_t>(header_.Height)};
}

void PngReader::CheckDestinationSize(AbstractImage&) const {}

void PngReader::BeginRead(Stream& stream) {
  layout_ = png::SampleLayoutOf(header_.ColorType, header_.BitDepth);
  chunks_ = std::make_unique<PngChunkReader>(stream);
  firstImageData_ = -1;
  endReached_ = false;
  readingPalette_ = nullptr;
  colorChunks_.Begin(header_);
}

// PLTE entries go into the image's palette when the image is in palette
// mode, into a palette of the reader's own otherwise.
void PngReader::ChooseReadingPalette(AbstractImage& image) {
  if (image.PaletteMode()) {
    readingPalette_ = image.GetPalette();
  } else {
    ownPalette_ = std::make_unique<Palette>(0);
    readingPalette_ = ownPalette_.get();
  }
}

void PngReader::EndRead() {
  decompressor_.reset();
  imageData_.reset();
  chunks_.reset();
  chunkData_ = {};
  readingPalette_ = nullptr;
  ownPalette_.reset();
  rows_.Release();
  colors_ = {};
  rowColors_ = {};
}

void PngReader::InternalRead(Stream& stream, AbstractImage& image) {
  CheckDestinationSize(image);
  BeginRead(stream);
  try {
    image.SetSize(static_cast<int>(header_.Width), static_cast<int>(header_.Height));
    ChooseReadingPalette(image);
    ReadChunks(image);
    colorChunks_.CheckPaletteSeen();
    StartImageData();
    DecodeImageData(image);
  } catch (...) {
    EndRead();
    throw;
  }
  EndRead();
  // Nothing after IEND is read.
  stream.SetPosition(endOfChunks_);
}

void PngReader::ReadChunks(AbstractImage& image) {
  while (!endReached_) {
    chunkStart_ = chunks_->Position();
    chunks_->Next();
    chunkData_ = chunks_->Hold();
    chunks_->Finish();
    DispatchChunk(image);
  }
  endOfChunks_ = chunks_->Position();
}

// Every chunk has been checked; the image data is read again from the file,
// chunk by chunk, as the rows need it.
void PngReader::StartImageData() {
  chunks_->Restart(firstImageData_);
  chunks_->Next();
  imageData_ = std::make_unique<PngImageDataStream>(*chunks_);
  decompressor_ = std::make_unique<DecompressionStream>(*imageData_);
}

void PngReader::DispatchChunk(AbstractImage& image) {
  switch (chunks_->Current().Kind) {
    case PngChunkKind::ckIHDR:
      RaiseSecondHeader();
    case PngChunkKind::ckPLTE:
      ApplyPalette(image);
      break;
    case PngChunkKind::cktRNS:
      ApplyTransparency();
      break;
    case PngChunkKind::ckIDAT:
      NoteImageDataStart();
      break;
    case PngChunkKind::ckIEND:
      NoteImageDataStart();
      endReached_ = true;
      break;
    default:
      CheckUnknownChunk(chunks_->Current().Code);
      break;
  }
}

// IDAT chunks are concatenated in file order, whatever stands between them:
// the image data is read from the first of them on (from IEND, where it ends
// at once, when there is none).
void PngReader::NoteImageDataStart() {
  if (firstImageData_ < 0) firstImageData_ = chunkStart_;
}

void PngReader::ApplyPalette(AbstractImage&) {
  colorChunks_.ReadPalette(*readingPalette_, chunks_->Current().Length, chunkData_);
}

void PngReader::ApplyTransparency() {
  colorChunks_.ReadTransparency(*readingPalette_, chunks_->Current().Length, chunkData_);
}

void PngReader::ChoosePixelSetter(const AbstractImage& image) {
  if (header_.ColorType == kColorTypePalette)
    setter_ = image.PaletteMode() ? PixelSetter::Indexes : PixelSetter::PaletteColors;
  else
    setter_ = UseTransparentColor() ? PixelSetter::ColorsWithKey : PixelSetter::Colors;
  colorChunks_.Use(colors_, *readingPalette_);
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

// Stores a whole row in pieces; a bad palette index still leaves the pixels
// before it stored, exactly as pixel-by-pixel storing would.
void PngReader::StoreFullRow(AbstractImage& image, uint32_t y, uint32_t pixels, png::SampleReader& samples) {
  rowColors_.resize(std::min(pixels, kRowPiecePixels));
  const int py = static_cast<int>(y);
  for (uint32_t x = 0; x < pixels; x += kRowPiecePixels) {
    const uint32_t count = std::min(kRowPiecePixels, pixels - x);
    for (uint32_t i = 0; i < count; ++i) {
      const uint64_t raw = samples.Next();
      if (!PixelColor(raw, rowColors_[i])) {
        image.SetRowPart(py, static_cast<int>(x), static_cast<int>(i), rowColors_.data());
        RaiseIndexError(StrPalette, static_cast<int>(raw));
      }
    }
    image.SetRowPart(py, static_cast<int>(x), static_cast<int>(count), rowColors_.data());
  }
}

}  // namespace talvik
