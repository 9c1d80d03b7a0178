// The image data of a PNG file, as the whole-image writer and the row
// encoder both make it: each unfiltered row filtered (type 0, or the filter
// its bytes predict best from), deflated, and written straight into one IDAT
// chunk of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "codecs/png/png_chunk_writer.h"
#include "codecs/png/png_constants.h"
#include "codecs/png/zlib_streams.h"
#include "imaging/stream.h"

namespace talvik {

// The filter type for a row: with adaptive filters, the one its bytes
// predict best from where the header's rows can be filtered by bytes
// (8 or 16 bits a sample, not indexed); filter type 0 otherwise.
uint8_t ChooseFilterForRow(bool adaptive, const PngHeader& header, const uint8_t* row, const uint8_t* previous,
                           size_t length, uint8_t pixelBytes);

class PngImageDataWriter {
public:
  // Starts the IDAT chunk at the stream's position, for `rows` rows of
  // rowLength bytes with pixels of pixelBytes bytes. The stream is asked to
  // make room for as many bytes as the rows may deflate to, so that a
  // stream in memory need not copy itself while it grows. zlibLevel: see
  // CompressionStream.
  PngImageDataWriter(Stream& stream, uint32_t rows, size_t rowLength, uint8_t pixelBytes, int zlibLevel,
                     DeflateStrategy strategy);

  // Where the next unfiltered row is to be filled in, and the row before it
  // (zeros before the first), for choosing its filter.
  uint8_t* Row() { return current_.data(); }
  const uint8_t* PreviousRow() const { return previous_.data(); }
  // Filters the filled-in row with the filter type and deflates it.
  void CompressRow(uint8_t filter);
  // Ends the zlib stream and the chunk.
  void Finish();

private:
  size_t rowLength_;
  uint8_t pixelBytes_;
  std::vector<uint8_t> current_;
  std::vector<uint8_t> previous_;
  std::vector<uint8_t> filtered_;  // byte 0 carries the row's filter type
  PngChunkStream chunk_;
  CompressionStream deflater_;
};

}  // namespace talvik
