#include "codecs/bmp/dib_reader.h"

#include <algorithm>
#include <climits>

#include "codecs/bmp/bmp_format.h"
#include "codecs/bmp/dib_bitfields.h"
#include "codecs/bmp/dib_destination_depth.h"
#include "codecs/bmp/dib_direct_line.h"
#include "codecs/bmp/dib_line_decoder.h"
#include "codecs/bmp/little_endian.h"
#include "codecs/bmp/rle_decoder.h"
#include "codecs/bmp/row_size_limit.h"
#include "codecs/bmp/scope_exit.h"
#include "imaging/exception.h"
#include "imaging/size_limits.h"

namespace talvik {

using namespace bmp;

namespace {

// A four-byte load at the last pixel of a line reads up to three bytes past it.
constexpr size_t kLineSlack = DibLineWindow::kSlack;
constexpr uint8_t kAlphaBitCount = 32;
constexpr uint32_t kBitsPerByte = 8;
// Pixels decoded and stored at a time, so that the colours and bytes of a
// piece stay small however wide the line. A multiple of 8: pieces of 1- and
// 4-bit lines start on a byte.
constexpr char kProgressMessage[] = "reading BMP pixels";

// Bytes that hold the first pixels of a line (rounded up to whole bytes).
size_t BytesOfPixels(uint8_t bitCount, uint64_t pixels) {
  return static_cast<size_t>((pixels * bitCount + kBitsPerByte - 1) / kBitsPerByte);
}

void ReadHeaderBytes(Stream& stream, uint8_t* bytes, size_t count) {
  if (stream.Read(bytes, count) != count) RaiseTruncatedHeader();
}

// Turns the store's alpha channel off in place: pixels, buffers and mask bits
// are kept, only the layout stops reading alpha. The store re-chooses its
// accessors when it takes the raw image back (and forgets that its mask was
// used, which the caller restores).
void DropAlphaChannel(RasterImage& store) {
  RawImage raw;
  store.GetRawImage(raw, true);
  raw.Description.AlphaBits = 0;
  store.SetRawImage(raw, true);
}

}  // namespace

DibReader::DibReader() = default;

void DibReader::InternalRead(Stream&, AbstractImage& image) {
  continue_ = true;
  ReportProgress(phaseStarting, 0, false, Rect{}, "", continue_);
  destination_ = dynamic_cast<RasterImage*>(&image);
  if (destination_ == nullptr) throw EInvalidCast();
  ScopeExit forgetDestination([this] { destination_ = nullptr; });
  alphaAllZero_ = true;
  anyMasked_ = false;

  ReadHeader();
  CheckImageSize();
  if (header_.HasAlphaMask()) AddAlphaChannel(*destination_);
  const uint32_t depth = DestinationDepth(header_, palette_.data());
  if (descriptionFromFile_) destination_->SetDescription(ReaderDescriptionForDepth(header_.Width, header_.Height, depth));

  ReadBody();

  // A 32-bit file whose alpha bytes are all zero was written by a program
  // that left the fourth byte unused; reading it as transparent would make
  // the whole picture invisible, so it is kept as an opaque 32-bit image.
  if (descriptionFromFile_ && alphaAllZero_ && depth == kAlphaBitCount) {
    DropAlphaChannel(*destination_);
    // Marking a pixel that is masked already changes no bit.
    if (anyMasked_) destination_->SetMasked(maskedX_, maskedY_, true);
  }
  ReportProgress(phaseEnding, 100, false, Rect{}, "", continue_);
}

void DibReader::CheckImageSize() const {
  if (static_cast<int32_t>(header_.Width) < 0) throw ImageException("Invalid Size");
  if (header_.Height > INT32_MAX) RaiseImageTooLarge(header_.Width, header_.Height);
  // Every pixel is decoded and stored one by one, whatever few bits the store
  // keeps of it: the pixel count is bounded too, before anything is allocated.
  CheckRasterSize(header_.Width, header_.Height, 1);
  CheckRowSize(header_.Width, header_.Height);
  // RLE codes are decoded into a whole line, whose bytes stay for the next one.
  if (header_.Encoding == encRLE && DibLineSize(header_.BitCount, header_.Width) + kLineSlack > kMaxWholeRowBytes)
    RaiseImageTooLarge(header_.Width, header_.Height);
}

void DibReader::ReadHeader() {
  Stream& stream = CurrentStream();
  const int64_t infoStart = stream.Position();
  uint8_t header[kInfoHeaderSize];
  ReadHeaderBytes(stream, header, kHeaderSizeFieldSize);
  const uint32_t headerSize = ReadLE32(header);
  if (headerSize == kCoreHeaderSize) {
    ReadHeaderBytes(stream, header + kHeaderSizeFieldSize, kCoreHeaderSize - kHeaderSizeFieldSize);
    header_ = ParseCoreHeader(header);
  } else {
    ReadHeaderBytes(stream, header + kHeaderSizeFieldSize, kInfoHeaderSize - kHeaderSizeFieldSize);
    header_ = ParseInfoHeader(header, headerSize);
  }
  CheckBitCountAndEncoding(header_);
  ReadChannelMasks(stream);
  stream.SetPosition(infoStart + headerSize);
  // Bit-field files carry their masks where others carry a palette.
  if (header_.Encoding != encBitfield) ReadPalette(stream);
}

void DibReader::ReadChannelMasks(Stream& stream) {
  auto& masks = header_.ChannelMasks;
  if (header_.HeaderSize >= kV4HeaderSize) {
    uint8_t bytes[kRgbaMasksSize];
    ReadHeaderBytes(stream, bytes, kRgbaMasksSize);
    for (int channel = chRed; channel <= chAlpha; ++channel) masks[channel] = ReadLE32(bytes + kMaskSize * channel);
  } else {
    masks[chAlpha] = header_.BitCount == kAlphaBitCount ? kDefaultAlphaMask : 0;
  }
  SetChannelGeometry(chAlpha);
  if (header_.Encoding != encBitfield) return;

  if (header_.HeaderSize < kV4HeaderSize) {
    uint8_t bytes[kRgbMasksSize];
    ReadHeaderBytes(stream, bytes, kRgbMasksSize);
    for (int channel = chRed; channel <= chBlue; ++channel) masks[channel] = ReadLE32(bytes + kMaskSize * channel);
  }
  // Colour bits cannot be alpha as well: such a file has no alpha channel.
  if (((masks[chRed] | masks[chGreen] | masks[chBlue]) & masks[chAlpha]) != 0) {
    masks[chAlpha] = 0;
    header_.ChannelShifts[chAlpha] = 0;
    header_.ChannelSizes[chAlpha] = 0;
  }
  for (DibChannel channel : {chRed, chGreen, chBlue}) SetChannelGeometry(channel);
}

void DibReader::SetChannelGeometry(DibChannel channel) {
  const uint32_t mask = header_.ChannelMasks[channel];
  header_.ChannelShifts[channel] = MaskShift(mask);
  header_.ChannelSizes[channel] = MaskSize(mask, header_.ChannelShifts[channel]);
}

void DibReader::ReadPalette(Stream& stream) {
  const size_t entrySize = header_.HeaderSize == kCoreHeaderSize ? kCorePaletteEntrySize : kPaletteEntrySize;
  const size_t byteCount = header_.PaletteCount * entrySize;
  palette_.clear();
  if (!header_.HasPalette()) {
    stream.Seek(static_cast<int64_t>(byteCount), SeekOrigin::Current);
    return;
  }
  std::vector<uint8_t> bytes(byteCount);
  ReadHeaderBytes(stream, bytes.data(), byteCount);
  // Every index a line can hold has an entry; the ones the file lacks are black.
  palette_.assign(std::max<size_t>(size_t{1} << header_.BitCount, header_.PaletteCount), ColorBlack);
  for (size_t i = 0; i < header_.PaletteCount; ++i) {
    const uint8_t* entry = bytes.data() + i * entrySize;
    palette_[i] = MakeColor(ExpandByte(entry[kPaletteRedOffset]), ExpandByte(entry[kPaletteGreenOffset]),
                            ExpandByte(entry[kPaletteBlueOffset]));
  }
}

void DibReader::ReadBody() {
  destination_->SetSize(static_cast<int>(header_.Width), static_cast<int>(header_.Height));
  if (header_.Width == 0 || header_.Height == 0) return;
  AllocateLineBuffers();
  ScopeExit release([this] { ReleaseLineBuffers(); });
  if (!continue_) return;

  maskKeyDue_ = maskMode_ == mmAuto;
  const int height = static_cast<int>(header_.Height);
  for (int row = height - 1; row >= 0; --row) {
    if (row < height - 1 && !continue_) return;
    ReadLine(row);
    StoreLine(header_.BottomUp ? row : height - 1 - row);
    ReportLineProgress(row);
  }
}

void DibReader::AllocateLineBuffers() {
  lineSize_ = static_cast<size_t>(DibLineSize(header_.BitCount, header_.Width));
  const uint32_t piece = std::min(kRowPiecePixels, header_.Width);
  rowColors_.assign(piece, ColorTransparent);
  rowIndexes_.assign(header_.HasPalette() ? piece : 0, 0);
  if (header_.Encoding == encRLE) {
    // Zeroed, so that what the first line's codes do not reach reads as zero.
    lineBuffer_.assign(lineSize_ + kLineSlack, 0);
    rleSource_ = std::make_unique<StreamByteReader>(CurrentStream());
  } else {
    lineWindow_ = std::make_unique<DibLineWindow>(CurrentStream(), lineSize_, BytesOfPixels(header_.BitCount, piece));
  }
  directBgr_ = IsPlainBgrFile(header_) ? destination_->DirectLayout() : nullptr;
}

void DibReader::ReleaseLineBuffers() {
  if (rleSource_) rleSource_->Release();
  rleSource_.reset();
  lineWindow_.reset();
  directBgr_ = nullptr;
  lineBuffer_ = {};
  rowColors_ = {};
  rowIndexes_ = {};
}

void DibReader::ReadLine(int) {
  if (header_.Encoding != encRLE) {
    lineWindow_->BeginLine();
  } else if (header_.BitCount == 8) {
    DecodeRle8Line(*rleSource_, lineBuffer_.data(), lineSize_);
  } else {
    DecodeRle4Line(*rleSource_, lineBuffer_.data(), lineSize_);
  }
}

const uint8_t* DibReader::PieceBytes(uint32_t x, uint32_t count) {
  const size_t first = BytesOfPixels(header_.BitCount, x);
  if (header_.Encoding == encRLE) return lineBuffer_.data() + first;
  return lineWindow_->Piece(first, BytesOfPixels(header_.BitCount, uint64_t{x} + count));
}

void DibReader::DecodePiece(const uint8_t* bytes, uint32_t x, uint32_t count) {
  if (directBgr_ != nullptr) {
    // The bytes are stored as they are; only the first colour is wanted, as
    // the key of an automatic mask.
    if (x == 0) rowColors_[0] = BgrColorAt(bytes);
    return;
  }
  DecodeDibLine(header_, bytes, count, palette_.data(), rowIndexes_.data(), rowColors_.data());
}

void DibReader::TakeMaskFromFirstPixel() {
  maskIndex_ = header_.HasPalette() ? rowIndexes_[0] : -1;
  MaskColor = rowColors_[0];
}

// i counts from the start of the current piece.
bool DibReader::PixelMasked(uint32_t i) const {
  // mmAuto marks a palette file's pixels by index; mmColor compares colours
  // for every file, since it sets no index to compare with.
  if (maskMode_ == mmAuto && header_.HasPalette()) return rowIndexes_[i] == maskIndex_;
  return ColorsEqual(rowColors_[i], MaskColor);
}

void DibReader::StoreLine(int y) {
  for (uint32_t x = 0; x < header_.Width; x += kRowPiecePixels) {
    const uint32_t count = std::min(kRowPiecePixels, header_.Width - x);
    const uint8_t* bytes = PieceBytes(x, count);
    DecodePiece(bytes, x, count);
    if (maskKeyDue_) {
      TakeMaskFromFirstPixel();
      maskKeyDue_ = false;
    }
    if (directBgr_ != nullptr)
      StoreDirectPiece(y, x, count, bytes);
    else
      StorePiece(y, x, count);
  }
  if (lineWindow_) lineWindow_->EndLine();
}

void DibReader::StorePiece(int y, uint32_t x, uint32_t count) {
  destination_->SetRowPart(y, static_cast<int>(x), static_cast<int>(count), rowColors_.data());
  if (header_.BitCount == kAlphaBitCount)
    alphaAllZero_ = alphaAllZero_ && std::all_of(rowColors_.begin(), rowColors_.begin() + count,
                                                 [](const Rgba16& c) { return c.alpha == 0; });
  if (maskMode_ == mmNone) return;
  // ReadBody's SetSize gave the store a fresh, zeroed mask: clearing a bit
  // would change nothing, so only the masked pixels are written.
  for (uint32_t i = 0; i < count; ++i)
    if (PixelMasked(i)) MarkMasked(x + i, y);
}

void DibReader::StoreDirectPiece(int y, uint32_t x, uint32_t count, const uint8_t* bytes) {
  StoreBgrLine(destination_->ScanLine(y) + size_t{x} * directBgr_->bytesPerPixel, *directBgr_, bytes, count);
  if (maskMode_ == mmNone) return;
  const auto key = BgrBytesOf(MaskColor);
  if (!key) return;
  ForEachKeyPixel(bytes, count, *key, [&](uint32_t i) { MarkMasked(x + i, y); });
}

void DibReader::MarkMasked(uint32_t x, int y) {
  destination_->SetMasked(static_cast<int>(x), y, true);
  if (!anyMasked_) {
    anyMasked_ = true;
    maskedX_ = static_cast<int>(x);
    maskedY_ = y;
  }
}

void DibReader::ReportLineProgress(int row) {
  const int width = destination_->Width();
  const int height = destination_->Height();
  const auto percent = static_cast<uint8_t>(static_cast<double>(height - row) / height * 100);
  ReportProgress(phaseRunning, percent, false, Rect{0, 0, width - 1, height - 1 - row}, kProgressMessage, continue_);
}

}  // namespace talvik
