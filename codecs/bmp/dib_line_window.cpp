#include "codecs/bmp/dib_line_window.h"

#include <algorithm>
#include <cstring>

namespace talvik {

DibLineWindow::DibLineWindow(Stream& stream, size_t lineSize, size_t pieceBytes)
    : stream_(stream), lineSize_(lineSize), buffer_(std::min(pieceBytes, lineSize) + kSlack, 0) {}

void DibLineWindow::BeginLine() {
  start_ = 0;
  held_ = 0;
}

// Reads the line's bytes up to lineOffset (exclusive) behind those held; a
// stream that ends early leaves zeros.
void DibLineWindow::ReadUpTo(size_t lineOffset) {
  const size_t wanted = lineOffset - start_;
  if (wanted <= held_) return;
  const size_t count = wanted - held_;
  const size_t got = streamEnded_ ? 0 : stream_.Read(buffer_.data() + held_, count);
  if (got < count) {
    streamEnded_ = true;
    std::memset(buffer_.data() + held_ + got, 0, count - got);
  }
  held_ = wanted;
}

const uint8_t* DibLineWindow::Piece(size_t first, size_t end) {
  // Bytes before the piece are done with; the few read ahead move to the front.
  const size_t done = std::min(first - start_, held_);
  std::memmove(buffer_.data(), buffer_.data() + done, held_ - done);
  held_ -= done;
  start_ = first;
  // As much of the line as the buffer takes, so that a narrow line is one read.
  ReadUpTo(std::min(lineSize_, start_ + buffer_.size()));
  const size_t needed = end - first + kSlack;
  if (held_ < needed) std::memset(buffer_.data() + held_, 0, needed - held_);
  return buffer_.data();
}

void DibLineWindow::EndLine() {
  start_ += held_;
  held_ = 0;
  while (start_ < lineSize_ && !streamEnded_) {
    ReadUpTo(std::min(lineSize_, start_ + buffer_.size()));
    start_ += held_;
    held_ = 0;
  }
}

}  // namespace talvik
