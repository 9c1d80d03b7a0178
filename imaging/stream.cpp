/*
 * Builds sizes, exact transfers and copying on the virtual Read, Write and Seek, so a stream kind
 * supplies only those and SetSize. ReadView keeps its own position over a callback, which is why
 * several views can read the same bytes independently.
 */
#include "imaging/stream.h"

#include <algorithm>
#include <vector>

#include "imaging/exception.h"

namespace talvik {

int64_t Stream::Size() {
  const int64_t position = Position();
  // The size is found by seeking to the end, so the position must be put back for the caller.
  const int64_t size = Seek(0, SeekOrigin::End);
  Seek(position, SeekOrigin::Begin);
  return size;
}

void Stream::Reserve(size_t) {}

int64_t Stream::Remaining() {
  const int64_t position = Position();
  const int64_t size = Size();
  return size > position ? size - position : 0;
}

void Stream::ReadBuffer(void* buffer, size_t count) {
  // One Read must deliver everything; a partial result is not retried.
  if (count != 0 && Read(buffer, count) != count) throw EReadError();
}

void Stream::WriteBuffer(const void* buffer, size_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError();
}

int64_t Stream::CopyFrom(Stream& source, int64_t count) {
  constexpr int64_t kBlockSize = 64 * 1024;
  // An empty source leaves count at 0, so the loop never runs.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  std::vector<unsigned char> block(static_cast<size_t>(std::min(count, kBlockSize)));
  int64_t left = count;
  while (left > 0) {
    const size_t chunk = static_cast<size_t>(std::min(left, kBlockSize));
    source.ReadBuffer(block.data(), chunk);
    WriteBuffer(block.data(), chunk);
    left -= static_cast<int64_t>(chunk);
  }
  return count;
}

std::unique_ptr<Stream> Stream::OpenReadView() { return nullptr; }

size_t ReadView::Read(void* buffer, size_t count) {
  if (count == 0 || position_ >= size_) return 0;
  const size_t wanted = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(count), size_ - position_));
  const size_t got = readAt_(position_, buffer, wanted);
  position_ += static_cast<int64_t>(got);
  return got;
}

int64_t ReadView::Seek(int64_t offset, SeekOrigin origin) {
  const int64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? position_ : size_;
  // Only the start is clamped: a position past the end stands, and Read then gives 0.
  position_ = std::max<int64_t>(0, base + offset);
  return position_;
}

}  // namespace talvik
