/*
 * Builds the measuring, checked and copying helpers on the virtual Read, Write and Seek.
 */
#include "imaging/stream.h"

#include <algorithm>
#include <vector>

#include "imaging/exception.h"

namespace talvik {

int64_t Stream::Size() {
  const int64_t position = Position();
  const int64_t size = Seek(0, SeekOrigin::End);
  // Seeking to the end moved the position, so it is put back for the caller.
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
  // A zero count succeeds without calling Read at all.
  if (count != 0 && Read(buffer, count) != count) throw EReadError();
}

void Stream::WriteBuffer(const void* buffer, size_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError();
}

int64_t Stream::CopyFrom(Stream& source, int64_t count) {
  constexpr int64_t kBlockSize = 64 * 1024;
  // An empty source leaves count at 0, so the loop below is skipped.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  std::vector<unsigned char> block(static_cast<size_t>(std::min(count, kBlockSize)));
  int64_t left = count;
  while (left > 0) {
    const size_t chunk = static_cast<size_t>(std::min(left, kBlockSize));
    // A short read throws before this block is written, but earlier blocks have already reached
    // the target.
    source.ReadBuffer(block.data(), chunk);
    WriteBuffer(block.data(), chunk);
    left -= static_cast<int64_t>(chunk);
  }
  return count;
}

}  // namespace talvik
