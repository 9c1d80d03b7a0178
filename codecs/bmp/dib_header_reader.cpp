#include "codecs/bmp/dib_header_reader.h"

#include <algorithm>
#include <climits>

#include "codecs/bmp/bmp_format.h"
#include "codecs/bmp/dib_bitfields.h"
#include "codecs/bmp/dib_line_decoder.h"
#include "codecs/bmp/dib_line_window.h"
#include "codecs/bmp/little_endian.h"
#include "codecs/bmp/row_size_limit.h"
#include "imaging/exception.h"
#include "imaging/size_limits.h"

namespace talvik {

using namespace bmp;

namespace {

constexpr uint8_t kAlphaBitCount = 32;

void ReadHeaderBytes(Stream& stream, uint8_t* bytes, size_t count) {
  if (stream.Read(bytes, count) != count) RaiseTruncatedHeader();
}

}  // namespace

void DibHeaderReader::Read() {
  const int64_t infoStart = stream_.Position();
  infoStart_ = infoStart;
  ReadInfoHeader();
  CheckBitCountAndEncoding(header_);
  ReadChannelMasks();
  KeepColourFields();
  stream_.SetPosition(infoStart + header_.HeaderSize);
  // Bit-field files carry their masks where others carry a palette.
  if (header_.Encoding != DibEncoding::encBitfield) ReadPalette();
}

void DibHeaderReader::ReadInfoHeader() {
  uint8_t header[kInfoHeaderSize];
  ReadHeaderBytes(stream_, header, kHeaderSizeFieldSize);
  const uint32_t headerSize = ReadLE32(header);
  if (headerSize == kCoreHeaderSize) {
    ReadHeaderBytes(stream_, header + kHeaderSizeFieldSize, kCoreHeaderSize - kHeaderSizeFieldSize);
    header_ = ParseCoreHeader(header);
    infoBytes_.assign(header, header + kCoreHeaderSize);
  } else {
    ReadHeaderBytes(stream_, header + kHeaderSizeFieldSize, kInfoHeaderSize - kHeaderSizeFieldSize);
    header_ = ParseInfoHeader(header, headerSize);
    infoBytes_.assign(header, header + kInfoHeaderSize);
  }
}

// A version 4 or 5 header's colour fields follow its channel masks; a file
// that ends inside them keeps what it holds.
void DibHeaderReader::KeepColourFields() {
  if (header_.HeaderSize < kV4HeaderSize) return;
  const size_t fields = std::min<size_t>(header_.HeaderSize, kV5HeaderSize) - infoBytes_.size();
  const size_t start = infoBytes_.size();
  infoBytes_.resize(start + fields);
  infoBytes_.resize(start + stream_.Read(infoBytes_.data() + start, fields));
}

void DibHeaderReader::ReadChannelMasks() {
  auto& masks = header_.ChannelMasks;
  if (header_.HeaderSize >= kV4HeaderSize) {
    uint8_t bytes[kRgbaMasksSize];
    ReadHeaderBytes(stream_, bytes, kRgbaMasksSize);
    infoBytes_.insert(infoBytes_.end(), bytes, bytes + kRgbaMasksSize);
    for (int channel = chRed; channel <= chAlpha; ++channel) masks[channel] = ReadLE32(bytes + kMaskSize * channel);
  } else {
    masks[chAlpha] = header_.BitCount == kAlphaBitCount ? kDefaultAlphaMask : 0;
  }
  SetChannelGeometry(chAlpha);
  if (header_.Encoding != DibEncoding::encBitfield) return;

  if (header_.HeaderSize < kV4HeaderSize) {
    uint8_t bytes[kRgbMasksSize];
    ReadHeaderBytes(stream_, bytes, kRgbMasksSize);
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

void DibHeaderReader::SetChannelGeometry(DibChannel channel) {
  const uint32_t mask = header_.ChannelMasks[channel];
  // A green mask of 0x07E0 gives shift 5 and size 6; the size is counted from the shift, so the
  // shift must be set first.
  header_.ChannelShifts[channel] = MaskShift(mask);
  header_.ChannelSizes[channel] = MaskSize(mask, header_.ChannelShifts[channel]);
}

void DibHeaderReader::ReadPalette() {
  const size_t entrySize = header_.HeaderSize == kCoreHeaderSize ? kCorePaletteEntrySize : kPaletteEntrySize;
  const size_t byteCount = header_.PaletteCount * entrySize;
  palette_.clear();
  // Deeper files may still list colours; their lines hold no indexes, so the table is stepped over
  // and the palette stays empty.
  if (!header_.HasPalette()) {
    stream_.Seek(static_cast<int64_t>(byteCount), SeekOrigin::Current);
    return;
  }
  std::vector<uint8_t> bytes(byteCount);
  ReadHeaderBytes(stream_, bytes.data(), byteCount);
  // A 4-bit file listing 5 colours gets 16 entries, the last 11 black, so every index has an
  // entry; a longer table is kept whole.
  palette_.assign(std::max<size_t>(size_t{1} << header_.BitCount, header_.PaletteCount), ColorBlack);
  for (size_t i = 0; i < header_.PaletteCount; ++i) {
    const uint8_t* entry = bytes.data() + i * entrySize;
    palette_[i] = MakeColor(ExpandByte(entry[kPaletteRedOffset]), ExpandByte(entry[kPaletteGreenOffset]),
                            ExpandByte(entry[kPaletteBlueOffset]));
  }
}

void CheckDibImageSize(const DibHeaderInfo& header, uint64_t fileBytes) {
  if (static_cast<int32_t>(header.Width) < 0) throw ImageException("Invalid Size");
  if (header.Height > INT32_MAX) RaiseImageTooLarge(header.Width, header.Height);
  // Every pixel is decoded and stored one by one, whatever few bits the store
  // keeps of it: the pixel count is bounded too, before anything is allocated.
  CheckRasterSize(header.Width, header.Height, 1);
  CheckRowSize(header.Width, header.Height);
  // RLE codes are decoded into a whole line, whose bytes stay for the next one.
  if (header.Encoding == DibEncoding::encRLE &&
      DibLineSize(header.BitCount, header.Width) + DibLineWindow::kSlack > kMaxWholeRowBytes)
    RaiseImageTooLarge(header.Width, header.Height);
  // Pixel bytes past the end of the file read as zero, and RLE codes may end
  // a line or the picture in two bytes, so a file of a few bytes can declare
  // a vast picture that is decoded whole: it may have only as many pixels as
  // its bytes can fill.
  CheckHeldPixels(header.Width, header.Height, fileBytes);
}

}  // namespace talvik
