// Reader of BMP files: the 14-byte file header, then a device-independent
// bitmap.
#pragma once

#include <cstdint>

#include "codecs/bmp/dib_reader.h"

namespace talvik {

class BmpReader : public DibReader {
public:
  // Absolute stream position of the pixel data; 0 when the file gives none.
  uint64_t DataOffset() const { return dataOffset_; }

  // Width and height from the headers, without decoding (a top-down file's
  // height as a positive number); (0, 0) when the stream does not start like
  // a BMP file or its sides do not fit 31 bits.
  Point PeekImageSize(Stream& stream) override;

protected:
  // Consumes the file header; true when it starts with "BM".
  bool InternalCheck(Stream& stream) override;
  void ReadHeader() override;

private:
  uint64_t dataOffset_ = 0;
};

}  // namespace talvik
