/*
 * Adds the BMP file header to the bitmap reading inherited from DibReader. InternalCheck notes
 * where the pixel data starts, and ReadHeader later moves the stream there, so the check has to
 * come first. PeekImageSize works from its own buffers and leaves that note alone.
 */
#include "codecs/bmp/bmp_reader.h"

#include <cstdint>
#include <cstdlib>

#include "codecs/bmp/bmp_format.h"
#include "codecs/bmp/little_endian.h"

namespace talvik {

using namespace bmp;

bool BmpReader::InternalCheck(Stream& stream) {
  dataOffset_ = 0;
  uint8_t header[kFileHeaderSize];
  if (stream.Read(header, kFileHeaderSize) != kFileHeaderSize) return false;
  if (ReadLE16(header + kFileSignatureOffset) != kSignature) return false;
  // The field counts from the start of the file header, which need not be
  // the start of the stream.
  const uint32_t offset = ReadLE32(header + kFileDataOffsetOffset);
  // The position is already 14 bytes past the file header's start: with that start at 100 and an
  // offset of 54, this gives 114 + 54 - 14 = 154.
  if (offset != 0) dataOffset_ = static_cast<uint64_t>(stream.Position()) + offset - kFileHeaderSize;
  return true;
}

Point BmpReader::PeekImageSize(Stream& stream) {
  uint8_t file[kFileHeaderSize];
  uint8_t info[kInfoHeaderSize];
  if (stream.Read(file, kFileHeaderSize) != kFileHeaderSize || ReadLE16(file + kFileSignatureOffset) != kSignature ||
      stream.Read(info, kHeaderSizeFieldSize) != kHeaderSizeFieldSize)
    return Point{0, 0};
  // Any size other than 12 is read with the 40-byte layout, which the longer headers share.
  const bool core = ReadLE32(info) == kCoreHeaderSize;
  const size_t rest = (core ? kCoreHeaderSize : kInfoHeaderSize) - kHeaderSizeFieldSize;
  if (stream.Read(info + kHeaderSizeFieldSize, rest) != rest) return Point{0, 0};
  const int64_t width = core ? ReadLE16(info + kCoreWidthOffset) : static_cast<int32_t>(ReadLE32(info + kInfoWidthOffset));
  // Widened before abs, because the lowest 32-bit value has no positive 32-bit counterpart; it
  // becomes 2147483648 and is turned down below.
  const int64_t height =
      core ? ReadLE16(info + kCoreHeightOffset) : std::abs(int64_t{static_cast<int32_t>(ReadLE32(info + kInfoHeightOffset))});
  if (width < 0 || height > INT32_MAX) return Point{0, 0};
  return Point{static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

void BmpReader::ReadHeader() {
  DibReader::ReadHeader();
  // Skips whatever lies between the colour table and the pixels. Without an offset, reading goes
  // on where the base class stopped.
  if (dataOffset_ != 0) CurrentStream().SetPosition(static_cast<int64_t>(dataOffset_));
}

}  // namespace talvik
