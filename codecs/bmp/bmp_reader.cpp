#include "codecs/bmp/bmp_reader.h"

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
  if (offset != 0) dataOffset_ = static_cast<uint64_t>(stream.Position()) + offset - kFileHeaderSize;
  return true;
}

void BmpReader::ReadHeader() {
  DibReader::ReadHeader();
  if (dataOffset_ != 0) CurrentStream().SetPosition(static_cast<int64_t>(dataOffset_));
}

}  // namespace talvik
