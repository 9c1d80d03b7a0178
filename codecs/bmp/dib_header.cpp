/*
 * Turns the raw bytes of a bitmap header into a DibHeaderInfo and refuses combinations that cannot
 * be decoded. The two parsers work on a buffer the caller has already filled and leave the channel
 * masks at zero. They accept whatever bit count is stored, so CheckBitCountAndEncoding has to run
 * on their result before the bit count is relied on.
 */
#include "codecs/bmp/dib_header.h"

#include "codecs/bmp/bmp_format.h"
#include "codecs/bmp/little_endian.h"
#include "imaging/exception.h"
#include "imaging/format_text.h"

namespace talvik {

using namespace bmp;

namespace {

constexpr uint8_t kMaxPaletteBitCount = 8;

uint16_t FullPaletteCount(uint8_t bitCount) {
  // 4 bits give 16 entries and 8 bits give 256; deeper files have no implied palette.
  return bitCount <= kMaxPaletteBitCount ? static_cast<uint16_t>(1u << bitCount) : 0;
}

DibEncoding EncodingOfCompression(uint32_t compression, uint8_t bitCount) {
  switch (compression) {
    case kCompressionRgb:
      return DibEncoding::encRGB;
    case kCompressionRle8:
    case kCompressionRle4:
    case kCompressionRle24:
      // All three codes share one encoding; the 24-bit one is turned away later, because
      // CheckBitCountAndEncoding lets encRLE pass for 4 and 8 bits only.
      return DibEncoding::encRLE;
    case kCompressionBitfields:
      // Compression 3 of a 1-bit file is the fax Huffman code of OS/2 bitmaps.
      return bitCount == 1 ? DibEncoding::encHuffman : DibEncoding::encBitfield;
    default:
      throw ImageException(FormatText("Bitmap with unknown compression (%d)", static_cast<int>(compression)));
  }
}

}  // namespace

const char* DibEncodingName(DibEncoding encoding) {
  switch (encoding) {
    case DibEncoding::encRGB:
      return "RGB";
    case DibEncoding::encRLE:
      return "RLE";
    case DibEncoding::encBitfield:
      return "Bitfield";
    case DibEncoding::encJpeg:
      return "Jpeg";
    case DibEncoding::encPng:
      return "Png";
    case DibEncoding::encHuffman:
      return "Huffman";
  }
  return "";
}

// This header has unsigned 16-bit sizes and no fields for compression or colour count. Lines are
// therefore uncompressed and bottom-up, and the palette has its full size.
DibHeaderInfo ParseCoreHeader(const uint8_t* header) {
  DibHeaderInfo info;
  info.HeaderSize = kCoreHeaderSize;
  info.Width = ReadLE16(header + kCoreWidthOffset);
  info.Height = ReadLE16(header + kCoreHeightOffset);
  info.BitCount = static_cast<uint8_t>(ReadLE16(header + kCoreBitCountOffset));
  info.Encoding = DibEncoding::encRGB;
  info.BottomUp = true;
  info.PaletteCount = FullPaletteCount(info.BitCount);
  return info;
}

DibHeaderInfo ParseInfoHeader(const uint8_t* header, uint32_t headerSize) {
  DibHeaderInfo info;
  info.HeaderSize = headerSize;
  info.Width = ReadLE32(header + kInfoWidthOffset);
  const auto height = static_cast<int32_t>(ReadLE32(header + kInfoHeightOffset));
  // The sign carries the line order: a stored height of -2 gives two rows with the top one first.
  info.BottomUp = height >= 0;
  // Negating in 64 bits keeps INT32_MIN representable; the size check refuses it later.
  info.Height = static_cast<uint32_t>(height >= 0 ? int64_t{height} : -int64_t{height});
  info.BitCount = static_cast<uint8_t>(ReadLE16(header + kInfoBitCountOffset));
  info.Encoding = EncodingOfCompression(ReadLE32(header + kInfoCompressionOffset), info.BitCount);
  // Relies on the order of the enumerators: encJpeg, encPng and encHuffman come after encBitfield
  // and are refused here. A new encoding must be placed on the right side of encBitfield.
  if (info.Encoding > DibEncoding::encBitfield)
    throw ImageException(FormatText("Bitmap with unsupported compression (%s)", DibEncodingName(info.Encoding)));
  info.PaletteCount = static_cast<uint16_t>(ReadLE32(header + kInfoColorsUsedOffset));
  // A stored count of zero stands for the full table, so an 8-bit file gets 256 entries.
  if (info.PaletteCount == 0) info.PaletteCount = FullPaletteCount(info.BitCount);
  return info;
}

void CheckBitCountAndEncoding(const DibHeaderInfo& info) {
  bool allowed = false;
  switch (info.BitCount) {
    case 1:
      allowed = info.Encoding == DibEncoding::encRGB || info.Encoding == DibEncoding::encHuffman;
      break;
    case 4:
    case 8:
      allowed = info.Encoding == DibEncoding::encRGB || info.Encoding == DibEncoding::encRLE;
      break;
    case 16:
    case 24:
    case 32:
      // No decoder exists for 24-bit RLE lines, so such files are refused here
      // rather than read as garbage.
      allowed = info.Encoding == DibEncoding::encRGB || info.Encoding == DibEncoding::encBitfield;
      break;
    default:
      throw ImageException(FormatText("Wrong bitmap bit count: %d", info.BitCount));
  }
  if (!allowed)
    throw ImageException(FormatText("Bitmap with wrong combination of bit count (%d) and compression (%s)",
                                    info.BitCount, DibEncodingName(info.Encoding)));
}

uint64_t DibLineSize(uint8_t bitCount, uint32_t width) {
  // Below 8 bits the line is counted in bits and rounded up to 32: 33 pixels of 1 bit take two
  // groups, 8 bytes.
  if (bitCount < 8) return (uint64_t{bitCount} * width + 31) / 32 * kLineAlignment;
  // From 8 bits up a pixel is a whole number of bytes: 5 pixels of 24 bits are 15 bytes, padded to
  // 16.
  return (uint64_t{bitCount / 8u} * width + kLineAlignment - 1) / kLineAlignment * kLineAlignment;
}

void RaiseTruncatedHeader() { throw ImageException("Bitmap header is truncated"); }

}  // namespace talvik
