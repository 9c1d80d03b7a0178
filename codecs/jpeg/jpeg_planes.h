// A YCbCr JPEG file's coded planes, read with the library's raw-data
// output: the samples as the file codes them, before the library
// upsamples the chroma and converts to RGB (a road that filters each
// plane to the result's size converts only the result's fewer pixels).
// The library decodes a row of blocks of every plane at a time (16 luma
// rows at most); each plane's rows wait in a queue of their own until
// its reader takes them, so planes read at different paces hold only the
// rows between their readers: a row of blocks' rows at a time, each freed
// row of blocks kept for the next.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "codecs/jpeg/jpeg_decoder.h"
#include "imaging/coded_planes.h"

namespace talvik {

class JpegPlanes : public CodedPlanes {
public:
  // Whether the file's header suits: three components coded as YCbCr, 8
  // bits, luma sampled 1 or 2 times across and down the chroma (4:4:4,
  // 4:2:2, 4:4:0, 4:2:0), at full scale.
  static bool Suits(const jpeg_decompress_struct& info);
  // How many luma samples one chroma sample spans in such a file.
  static ChromaSpans SpansOf(const jpeg_decompress_struct& info);

  // Starts the decoder, whose header suits, in raw-data mode; it must
  // outlive the planes. `noteWarnings` is told the library's warnings
  // after every read. Failures raise "JPEG error".
  JpegPlanes(JpegDecoder& decoder, std::function<void(JpegWarnings)> noteWarnings);
  ~JpegPlanes() override;

  RowSource& Plane(unsigned index) override { return planes_[index]; }
  unsigned SpanAcross(unsigned index) const override { return planes_[index].spanAcross; }
  unsigned SpanDown(unsigned index) const override { return planes_[index].spanDown; }

private:
  // A row of blocks' rows of a plane, and how many of them are the plane's.
  struct BlockRows {
    std::vector<uint8_t> bytes;
    uint32_t rows = 0;
  };
  // One plane's rows and the queue of those decoded but not yet read.
  struct PlaneRows : RowSource {
    const RowLayout& Layout() const override { return layout; }
    void ReadRow(uint8_t* row) override;

    JpegPlanes* owner = nullptr;
    RowLayout layout;
    unsigned spanAcross = 1;
    unsigned spanDown = 1;
    uint32_t codedRows = 0;  // rows a row of blocks gives
    size_t stride = 0;       // bytes of a queued row: whole blocks
    std::deque<BlockRows> queue;
    std::vector<BlockRows> freed;
    uint32_t nextRow = 0;  // in the queue's first row of blocks
    uint32_t decoded = 0;  // rows of the plane decoded so far
  };

  void DecodeRowOfBlocks();

  JpegDecoder& decoder_;
  std::function<void(JpegWarnings)> noteWarnings_;
  PlaneRows planes_[kCodedPlaneCount];
  std::vector<uint8_t> spare_;  // rows of blocks below a plane's last row
  std::vector<JSAMPROW> pointers_;
};

}  // namespace talvik
