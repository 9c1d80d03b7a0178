// The stored bytes of a bitmap's lines, one line after another: RLE codes are
// decoded into a whole line kept between lines (pixels a line's codes do not
// reach keep the previous line's values); plain lines are read piece by piece
// through a window of the stream, so that a line of any width costs only a
// fixed buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "codecs/bmp/dib_header.h"
#include "codecs/bmp/dib_line_window.h"
#include "codecs/bmp/stream_byte_reader.h"
#include "imaging/stream.h"

namespace talvik {

class DibLineSource {
public:
  // The lines follow in the stream; no piece asked for is wider than
  // piecePixels.
  DibLineSource(Stream& stream, const DibHeaderInfo& header, uint32_t piecePixels);
  // Gives the stream back the bytes read ahead of the RLE codes.
  ~DibLineSource();
  DibLineSource(const DibLineSource&) = delete;
  DibLineSource& operator=(const DibLineSource&) = delete;

  // Raises "RLE code #2 is not supported" for a delta code.
  void BeginLine();
  // The bytes of the current line's pixels x to x + count - 1, and at least
  // the three after them, so that a four-byte load at the last pixel stays
  // inside. Pieces of a line come in order, each starting on a byte.
  const uint8_t* Piece(uint32_t x, uint32_t count);
  void EndLine();

  size_t LineSize() const { return lineSize_; }

private:
  const DibHeaderInfo& header_;
  size_t lineSize_;
  // RLE files: one decoded line plus the slack of a four-byte load.
  std::vector<uint8_t> lineBuffer_;
  std::unique_ptr<StreamByteReader> rleSource_;
  std::unique_ptr<DibLineWindow> lineWindow_;
};

}  // namespace talvik
