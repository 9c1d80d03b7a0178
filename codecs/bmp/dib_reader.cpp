#include "codecs/bmp/dib_reader.h"

#include <algorithm>
#include <climits>

#include "codecs/bmp/bmp_format.h"
#include "codecs/bmp/dib_bitfields.h"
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
constexpr size_t kLineSlack = 3;
constexpr uint8_t kAlphaBitCount = 32;
constexpr uint32_t kOpaqueDepth = 24;
constexpr char kProgressMessage[] = "reading BMP pixels";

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
  const uint32_t depth = DestinationDepth();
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

uint32_t DibReader::DestinationDepth() const {
  if (header_.BitCount == kAlphaBitCount && !header_.HasAlphaMask()) return kOpaqueDepth;
  return header_.BitCount;
}

void DibReader::CheckImageSize() const {
  if (static_cast<int32_t>(header_.Width) < 0) throw ImageException("Invalid Size");
  if (header_.Height > INT32_MAX) RaiseImageTooLarge(header_.Width, header_.Height);
  // Every pixel is decoded and stored one by one, whatever few bits the store
  // keeps of it: the pixel count is bounded too, before anything is allocated.
  CheckRasterSize(header_.Width, header_.Height, 1);
  CheckRowSize(header_.Width, header_.Height);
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

  const int height = static_cast<int>(header_.Height);
  for (int row = height - 1; row >= 0; --row) {
    if (row < height - 1 && !continue_) return;
    ReadLine(row);
    if (row == height - 1 && maskMode_ == mmAuto) TakeMaskFromFirstPixel();
    StoreLine(header_.BottomUp ? row : height - 1 - row);
    ReportLineProgress(row);
  }
}

void DibReader::AllocateLineBuffers() {
  lineSize_ = static_cast<size_t>(DibLineSize(header_.BitCount, header_.Width));
  // Zeroed, so that a line the file never fills reads as zero bytes.
  lineBuffer_.assign(lineSize_ + kLineSlack, 0);
  rowColors_.assign(header_.Width, ColorTransparent);
  rowIndexes_.assign(header_.HasPalette() ? header_.Width : 0, 0);
  if (header_.Encoding == encRLE) rleSource_ = std::make_unique<StreamByteReader>(CurrentStream());
  directBgr_ = IsPlainBgrFile(header_) ? destination_->DirectLayout() : nullptr;
}

void DibReader::ReleaseLineBuffers() {
  if (rleSource_) rleSource_->Release();
  rleSource_.reset();
  directBgr_ = nullptr;
  lineBuffer_ = {};
  rowColors_ = {};
  rowIndexes_ = {};
}

void DibReader::ReadLine(int) {
  if (header_.Encoding == encRLE) {
    if (header_.BitCount == 8)
      DecodeRle8Line(*rleSource_, lineBuffer_.data(), lineSize_);
    else
      DecodeRle4Line(*rleSource_, lineBuffer_.data(), lineSize_);
  } else {
    // A file cut short leaves the rest of its line zero.
    const size_t got = CurrentStream().Read(lineBuffer_.data(), lineSize_);
    std::fill(lineBuffer_.begin() + static_cast<std::ptrdiff_t>(got), lineBuffer_.end(), 0);
  }
  if (directBgr_ != nullptr) {
    // The line's bytes are stored as they are; only the first colour is
    // wanted, as the key of an automatic mask.
    rowColors_[0] = BgrColorAt(lineBuffer_.data());
    return;
  }
  DecodeDibLine(header_, lineBuffer_.data(), header_.Width, palette_.data(), rowIndexes_.data(), rowColors_.data());
}

void DibReader::TakeMaskFromFirstPixel() {
  maskIndex_ = header_.HasPalette() ? rowIndexes_[0] : -1;
  MaskColor = rowColors_[0];
}

bool DibReader::PixelMasked(uint32_t x) const {
  // mmAuto marks a palette file's pixels by index; mmColor compares colours
  // for every file, since it sets no index to compare with.
  if (maskMode_ == mmAuto && header_.HasPalette()) return rowIndexes_[x] == maskIndex_;
  return ColorsEqual(rowColors_[x], MaskColor);
}

void DibReader::StoreLine(int y) {
  if (directBgr_ != nullptr) {
    StoreDirectLine(y);
    return;
  }
  destination_->SetRow(y, rowColors_.data());
  if (header_.BitCount == kAlphaBitCount)
    alphaAllZero_ = alphaAllZero_ && std::all_of(rowColors_.begin(), rowColors_.end(),
                                                 [](const Rgba16& c) { return c.alpha == 0; });
  if (maskMode_ == mmNone) return;
  // ReadBody's SetSize gave the store a fresh, zeroed mask: clearing a bit
  // would change nothing, so only the masked pixels are written.
  for (uint32_t x = 0; x < header_.Width; ++x)
    if (PixelMasked(x)) MarkMasked(x, y);
}

void DibReader::StoreDirectLine(int y) {
  const uint8_t* line = lineBuffer_.data();
  StoreBgrLine(destination_->ScanLine(y), *directBgr_, line, header_.Width);
  if (maskMode_ == mmNone) return;
  const auto key = BgrBytesOf(MaskColor);
  if (!key) return;
  ForEachKeyPixel(line, header_.Width, *key, [&](uint32_t x) { MarkMasked(x, y); });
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
