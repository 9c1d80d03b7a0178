#include "imaging/memory_stream.h"

#include <algorithm>
#include <cstring>

namespace talvik {

size_t MemoryStream::Read(void* buffer, size_t count) {
  if (position_ >= size_) return 0;
  const size_t available = std::min(count, size_ - position_);
  std::memcpy(buffer, buffer_.data() + position_, available);
  position_ += available;
  return available;
}

size_t MemoryStream::Write(const void* buffer, size_t count) {
  if (count == 0) return 0;
  const size_t end = position_ + count;
  if (end > buffer_.size()) Grow(end);
  if (position_ > size_) std::memset(buffer_.data() + size_, 0, position_ - size_);
  std::memcpy(buffer_.data() + position_, buffer, count);
  position_ = end;
  size_ = std::max(size_, end);
  return count;
}

int64_t MemoryStream::Seek(int64_t offset, SeekOrigin origin) {
  int64_t base = 0;
  if (origin == SeekOrigin::Current) base = static_cast<int64_t>(position_);
  if (origin == SeekOrigin::End) base = static_cast<int64_t>(size_);
  const int64_t target = std::max<int64_t>(0, base + offset);
  position_ = static_cast<size_t>(target);
  return target;
}

void MemoryStream::SetSize(int64_t size) {
  const size_t newSize = static_cast<size_t>(std::max<int64_t>(0, size));
  if (newSize > buffer_.size()) Grow(newSize);
  if (newSize > size_) std::memset(buffer_.data() + size_, 0, newSize - size_);
  size_ = newSize;
  position_ = std::min(position_, size_);
}

void MemoryStream::Reserve(size_t capacity) {
  if (capacity > buffer_.size()) Grow(capacity);
}

void MemoryStream::Assign(const void* data, size_t count) {
  SetSize(0);
  Write(data, count);
  position_ = 0;
}

void MemoryStream::Grow(size_t needed) {
  // Geometric growth keeps a stream that is written in small pieces linear.
  const size_t capacity = std::max(needed, buffer_.size() + buffer_.size() / 2);
  buffer_.resize(capacity);
}

}  // namespace talvik
