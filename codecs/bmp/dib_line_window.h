// The bytes of stored lines read from a stream piece by piece, so that a line
// of any width costs only a fixed buffer. Each piece comes with the bytes
// that follow it in the line (a bit-field pixel is loaded four bytes at a
// time); bytes past the line or past the end of the stream read as zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/stream.h"

namespace talvik {

class DibLineWindow {
public:
  // Bytes a piece may need beyond its own.
  static constexpr size_t kSlack = 3;

  // Lines of lineSize bytes follow in the stream; no piece is longer than
  // pieceBytes.
  DibLineWindow(Stream& stream, size_t lineSize, size_t pieceBytes);

  void BeginLine();
  // Bytes [first, end) of the current line and the kSlack bytes after them.
  // Pieces of a line come in order: first never goes back.
  const uint8_t* Piece(size_t first, size_t end);
  // Consumes what the pieces left of the line (its padding, say).
  void EndLine();

private:
  void ReadUpTo(size_t lineOffset);

  Stream& stream_;
  size_t lineSize_;
  std::vector<uint8_t> buffer_;
  size_t start_ = 0;     // line offset of buffer_[0]
  size_t held_ = 0;      // bytes of the line in buffer_ from start_ on
  bool streamEnded_ = false;
};

}  // namespace talvik
