#include "codecs/png/png_reader.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "codecs/png/png_byte_order.h"
#include "codecs/png/png_chunk_io.h"
#include "codecs/png/png_direct_rows.h"
#include "codecs/png/png_exception.h"
#include "codecs/png/png_filters.h"
#include "imaging/error_texts.h"
#include "imaging/format_text.h"
#include "imaging/size_limits.h"

namespace talvik {

namespace {

constexpr uint16_t kWiden8 = 257;
constexpr size_t kPaletteEntryBytes = 3;
// No sample of 8 bits or fewer indexes past entry 255: entries beyond it are
// counted, not kept.
constexpr size_t kMaxUsablePaletteEntries = 256;
constexpr size_t kGrayKeyBytes = 2;
constexpr size_t kRgbKeyBytes = 6;
constexpr uint64_t kStoredPixelBytes = 4;
// Pixels converted and stored at a time.
constexpr uint32_t kPiecePixels = 1u << 16;
constexpr size_t kPeekSizeOffset = 16;  // signature, IHDR length and code
// No raw value of a pixel has all 64 bits set, so this key matches nothing.
constexpr uint64_t kUnmatchableSample = ~uint64_t{0};

bool IsCriticalCode(const PngChunkCode& code) { return code[0] >= 'A' && code[0] <= 'Z'; }

std::string CodeText(const PngChunkCode& code) {
  const auto end = std::find(code.begin(), code.end(), uint8_t{0});
  return std::string(code.begin(), end);
}

// The data bytes of a chunk the reader uses: the header fields, the usable
// palette entries, their alpha values (a gray or RGB key is shorter).
size_t KeptBytesOf(PngChunkKind kind) {
  switch (kind) {
    case ckIHDR: return png_header::kLength;
    case ckPLTE: return kMaxUsablePaletteEntries * kPaletteEntryBytes;
    case cktRNS: return kMaxUsablePaletteEntries;
    default: return 0;
  }
}

bool ReadSignature(Stream& stream) {
  std::array<uint8_t, PngSignature.size()> signature{};
  return stream.Read(signature.data(), signature.size()) == signature.size() && signature == PngSignature;
}

}  // namespace

PngReader::PngReader() = default;
PngReader::~PngReader() = default;

bool PngReader::InternalCheck(Stream& stream) {
  if (!ReadSignature(stream)) return false;
  // The first chunk is taken as the header, whatever its code says.
  ReadChunkHead(stream, chunk_);
  ReadChunkData(stream, chunk_, png_header::kLength);
  if (chunk_.Length < png_header::kLength) throw PNGImageException("PNG header chunk is too short");
  header_ = DecodeHeader(chunk_.Data.data());
  return header_.Width > 0 && header_.Height > 0 && header_.CompressionMethod == 0 && header_.FilterMethod == 0 &&
         (header_.InterlaceMethod == kInterlaceNone || header_.InterlaceMethod == kInterlaceAdam7);
}

Point PngReader::PeekImageSize(Stream& stream) {
  const int64_t start = stream.Position();
  if (!ReadSignature(stream)) return Point{0, 0};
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

// One gate for everything the header decides before memory is committed.
void PngReader::ValidateHeader() const {
  if (!png::IsStandardFormat(header_.ColorType, header_.BitDepth))
    throw PNGImageException(
        FormatText("Unsupported PNG color type %d with bit depth %d", header_.ColorType, header_.BitDepth));
  const png::SampleLayout layout = png::SampleLayoutOf(header_.ColorType, header_.BitDepth);
  // A row and the one before it are kept whole for unfiltering (their filter
  // byte too), and all rows together stay within the raster limit.
  const uint64_t rowBytes = png::RowBytes(header_.Width, layout);
  if (rowBytes + 1 > kMaxWholeRowBytes || rowBytes > kMaxRasterBytes / header_.Height)
    RaiseImageTooLarge(header_.Width, header_.Height);
  // Every pixel is stored even when the zlib stream ends early, so a tiny file
  // costs the work of its declared size: keep that to what a 32-bit raster
  // within the limit holds, whatever layout the pixels go to.
  CheckRasterSize(header_.Width, header_.Height, kStoredPixelBytes);
}

void PngReader::CheckDestinationSize(AbstractImage&) const {}

void PngReader::BeginRead() {
  layout_ = png::SampleLayoutOf(header_.ColorType, header_.BitDepth);
  converter_ = png::ConverterOf(header_.ColorType, header_.BitDepth);
  firstImageData_ = -1;
  endReached_ = false;
  readingPalette_ = nullptr;
  paletteSeen_ = false;
  paletteEntries_ = 0;
  useTransparentColor_ = false;
  transparentSample_ = 0;
}

void PngReader::EndRead() {
  decompressor_.reset();
  imageData_.reset();
  readingPalette_ = nullptr;
  ownPalette_.reset();
  paletteColors_.clear();
  currentRow_ = {};
  previousRow_ = {};
  rowColors_ = {};
}

void PngReader::InternalRead(Stream& stream, AbstractImage& image) {
  ValidateHeader();
  CheckDestinationSize(image);
  BeginRead();
  try {
    image.SetSize(static_cast<int>(header_.Width), static_cast<int>(header_.Height));
    ReadChunks(stream, image);
    if (header_.ColorType == kColorTypePalette && !paletteSeen_)
      throw PNGImageException("PNG palette image without PLTE chunk");
    // Every chunk has been checked; the image data is read again from the
    // file, chunk by chunk, as the rows need it.
    imageData_ = std::make_unique<PngImageDataStream>(stream, firstImageData_);
    decompressor_ = std::make_unique<DecompressionStream>(*imageData_);
    DecodeImageData(image);
  } catch (...) {
    EndRead();
    throw;
  }
  EndRead();
  // Nothing after IEND is read.
  stream.SetPosition(endOfChunks_);
}

void PngReader::ReadChunks(Stream& stream, AbstractImage& image) {
  while (!endReached_) {
    chunkStart_ = stream.Position();
    ReadChunk(stream);
    DispatchChunk(image);
  }
  endOfChunks_ = stream.Position();
}

void PngReader::ReadChunk(Stream& stream) {
  ReadChunkHead(stream, chunk_);
  ReadChunkData(stream, chunk_, KeptBytesOf(chunk_.Kind));
}

void PngReader::DispatchChunk(AbstractImage& image) {
  switch (chunk_.Kind) {
    case ckIHDR:
      throw PNGImageException("Second IHDR chunk found");
    case ckPLTE:
      ApplyPalette(image);
      break;
    case cktRNS:
      ApplyTransparency();
      break;
    case ckIDAT:
      NoteImageData();
      break;
    case ckIEND:
      endReached_ = true;
      break;
    default:
      CheckUnknownChunk();
      break;
  }
}

// IDAT chunks are concatenated in file order, whatever stands between them:
// the data is read from the first of them on once all chunks are checked.
void PngReader::NoteImageData() {
  if (firstImageData_ < 0) firstImageData_ = chunkStart_;
}

// By the naming rule an upper-case first letter marks a chunk a reader must
// understand; ancillary chunks it does not use are skipped.
void PngReader::CheckUnknownChunk() const {
  if (IsCriticalCode(chunk_.Code))
    throw PNGImageException("Critical chunk " + CodeText(chunk_.Code) + " not recognized");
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
  if (chunk_.Length % kPaletteEntryBytes != 0) throw PNGImageException("Impossible length for PLTE-chunk");
  paletteEntries_ = chunk_.Length / kPaletteEntryBytes;
  readingPalette_->SetCount(0);
  for (size_t i = 0; i + kPaletteEntryBytes <= chunk_.KeptLength; i += kPaletteEntryBytes) {
    const uint8_t* entry = chunk_.Data.data() + i;
    readingPalette_->Add(MakeColor(static_cast<uint16_t>(entry[0] * kWiden8), static_cast<uint16_t>(entry[1] * kWiden8),
                                   static_cast<uint16_t>(entry[2] * kWiden8)));
  }
  paletteSeen_ = true;
}

void PngReader::ApplyTransparency() {
  const uint8_t* data = chunk_.Data.data();
  switch (header_.ColorType) {
    case kColorTypeGray:
      // A key too short to hold a sample cannot name a colour: skip it.
      if (chunk_.Length < kGrayKeyBytes) return;
      transparentSample_ = png::ReadBigEndian16(data);
      useTransparentColor_ = true;
      break;
    case kColorTypeRgb: {
      if (chunk_.Length < kRgbKeyBytes) return;
      const uint64_t red = png::ReadBigEndian16(data);
      const uint64_t green = png::ReadBigEndian16(data + 2);
      const uint64_t blue = png::ReadBigEndian16(data + 4);
      const unsigned depth = header_.BitDepth;
      const uint64_t limit = uint64_t{1} << depth;
      // Packed like a raw pixel value; a sample the depth cannot hold would
      // spill into its neighbour and match the wrong colour.
      transparentSample_ = red < limit && green < limit && blue < limit
                               ? red | (green << depth) | (blue << (2 * depth))
                               : kUnmatchableSample;
      useTransparentColor_ = true;
      break;
    }
    case kColorTypePalette:
      if (!paletteSeen_) throw PNGImageException("tRNS chunk before PLTE chunk");
      if (paletteEntries_ < chunk_.Length) throw PNGImageException("To much alpha values for palette");
      for (uint32_t i = 0; i < chunk_.KeptLength && i < static_cast<uint32_t>(readingPalette_->Count()); ++i) {
        Rgba16 color = readingPalette_->GetColor(static_cast<int>(i));
        color.alpha = static_cast<uint16_t>(data[i] * kWiden8);
        readingPalette_->SetColor(static_cast<int>(i), color);
      }
      break;
    default:
      break;  // images with an alpha channel have no use for tRNS
  }
}

void PngReader::ChoosePixelSetter(const AbstractImage& image) {
  if (header_.ColorType == kColorTypePalette) {
    setter_ = image.PaletteMode() ? PixelSetter::Indexes : PixelSetter::PaletteColors;
    paletteColors_.clear();
    for (int i = 0; i < readingPalette_->Count(); ++i) paletteColors_.push_back(readingPalette_->GetColor(i));
  } else {
    setter_ = useTransparentColor_ ? PixelSetter::ColorsWithKey : PixelSetter::Colors;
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
  // Byte 0 of a row buffer holds the row's filter type.
  currentRow_.assign(rowBytes + 1, 0);
  previousRow_.assign(rowBytes + 1, 0);
  for (uint32_t r = 0; r < pass.rows; ++r) {
    std::swap(currentRow_, previousRow_);
    ReadRow(currentRow_);
    const uint8_t filter = currentRow_[0];
    if (filter > png::kLastFilterType) throw PNGImageException(FormatText("Invalid PNG filter type %d", filter));
    png::UnfilterRow(filter, currentRow_.data() + 1, previousRow_.data() + 1, rowBytes, layout_.pixelBytes);
    StoreRow(image, pass, r * pass.stepY + pass.startY, currentRow_.data() + 1);
  }
}

void PngReader::ReadRow(std::vector<uint8_t>& row) {
  const size_t got = decompressor_->Read(row.data(), row.size());
  if (got < row.size()) std::memset(row.data() + got, 0, row.size() - got);
}

bool PngReader::PixelColor(uint64_t raw, Rgba16& color) const {
  switch (setter_) {
    case PixelSetter::PaletteColors:
      if (raw >= paletteColors_.size()) return false;
      color = paletteColors_[static_cast<size_t>(raw)];
      return true;
    case PixelSetter::ColorsWithKey:
      color = converter_(raw);
      if (raw == transparentSample_) color.alpha = AlphaTransparent;
      return true;
    default:
      color = converter_(raw);
      return true;
  }
}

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
  rowColors_.resize(std::min(pixels, kPiecePixels));
  const int py = static_cast<int>(y);
  for (uint32_t x = 0; x < pixels; x += kPiecePixels) {
    const uint32_t count = std::min(kPiecePixels, pixels - x);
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
