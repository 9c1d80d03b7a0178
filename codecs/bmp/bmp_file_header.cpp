/*
 * Builds the 54 bytes of headers in a local array and writes them in one call, leaving the colour
 * table and lines to the caller. The size helpers work in 64 bits, so callers can test a file's
 * size before narrowing it to the 32-bit fields.
 */
#include "codecs/bmp/bmp_file_header.h"

#include "codecs/bmp/bmp_format.h"
#include "codecs/bmp/bmp_row_packer.h"
#include "codecs/bmp/little_endian.h"
#include "imaging/size_limits.h"

namespace talvik {

using namespace bmp;

namespace {

constexpr uint16_t kPlanes = 1;

}  // namespace

void WriteBmpHeaders(Stream& stream, const BmpFileFields& fields) {
  uint8_t bytes[kFileHeaderSize + kInfoHeaderSize] = {};
  WriteLE16(bytes + kFileSignatureOffset, kSignature);
  // This sum is made in 32 bits and would wrap for a larger file, so CheckBmpFileSize has to pass
  // first.
  WriteLE32(bytes + kFileSizeOffset, fields.dataOffset + fields.imageSize);
  WriteLE32(bytes + kFileReservedOffset, 0);
  WriteLE32(bytes + kFileDataOffsetOffset, fields.dataOffset);
  uint8_t* info = bytes + kFileHeaderSize;
  WriteLE32(info, kInfoHeaderSize);
  WriteLE32(info + kInfoWidthOffset, fields.width);
  WriteLE32(info + kInfoHeightOffset, fields.height);
  WriteLE16(info + kInfoPlanesOffset, kPlanes);
  WriteLE16(info + kInfoBitCountOffset, fields.bitCount);
  WriteLE32(info + kInfoCompressionOffset, fields.compression);
  WriteLE32(info + kInfoImageSizeOffset, fields.imageSize);
  WriteLE32(info + kInfoXPelsPerMeterOffset, static_cast<uint32_t>(fields.pixelsPerMeterX));
  WriteLE32(info + kInfoYPelsPerMeterOffset, static_cast<uint32_t>(fields.pixelsPerMeterY));
  WriteLE32(info + kInfoColorsUsedOffset, fields.colorsUsed);
  WriteLE32(info + kInfoColorsImportantOffset, 0);
  stream.WriteBuffer(bytes, sizeof bytes);
}

uint64_t BmpLineSize(uint8_t colorDepth, uint32_t width) {
  // Rounds up to the next multiple of four: 5 pixels at 24 bits take 15 bytes and are stored in
  // 16.
  return (BmpRowBytes(colorDepth, width) + kLineAlignment - 1) / kLineAlignment * kLineAlignment;
}

void CheckBmpFileSize(uint32_t width, uint32_t height, uint64_t dataOffset, uint64_t imageSize) {
  if (dataOffset + imageSize > UINT32_MAX) RaiseImageTooLarge(width, height);
}

}  // namespace talvik
