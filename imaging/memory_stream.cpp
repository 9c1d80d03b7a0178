/*
 * Keeps a stream's bytes in one block that grows by being replaced. Reads and writes go through
 * position_, which may lie past size_, while capacity_ tells when Grow must move the bytes to a
 * larger block. Bytes between size_ and capacity_ are undefined, so whatever raises size_ has to
 * fill the bytes it takes in.
 */
#include "imaging/memory_stream.h"

#include <algorithm>
#include <cstring>

#include "imaging/memory_block.h"

namespace talvik {

void MemoryStream::BlockRelease::operator()(uint8_t* block) const { FreeBlock(block); }

MemoryStream::MemoryStream(const MemoryStream& other) : Stream(other) {
  Reserve(other.size_);
  if (other.size_ > 0) std::memcpy(buffer_.get(), other.buffer_.get(), other.size_);
  size_ = other.size_;
  position_ = other.position_;
}

MemoryStream& MemoryStream::operator=(const MemoryStream& other) {
  if (this != &other) {
    // With the size at 0, a Grow inside Reserve doesn't copy old bytes that are about to be
    // overwritten.
    SetSize(0);
    Reserve(other.size_);
    if (other.size_ > 0) std::memcpy(buffer_.get(), other.buffer_.get(), other.size_);
    size_ = other.size_;
    position_ = other.position_;
  }
  return *this;
}

MemoryStream::MemoryStream(MemoryStream&& other) noexcept
    : Stream(other), buffer_(std::move(other.buffer_)), capacity_(other.capacity_), size_(other.size_),
      position_(other.position_) {
  // The moved-from stream has lost its buffer, so zero counts leave it a valid empty stream.
  other.capacity_ = other.size_ = other.position_ = 0;
}

MemoryStream& MemoryStream::operator=(MemoryStream&& other) noexcept {
  if (this != &other) {
    buffer_ = std::move(other.buffer_);
    capacity_ = other.capacity_;
    size_ = other.size_;
    position_ = other.position_;
    other.capacity_ = other.size_ = other.position_ = 0;
  }
  return *this;
}

std::unique_ptr<Stream> MemoryStream::OpenReadView() {
  // The view keeps this raw pointer and the present size, so this stream must outlive it and must
  // not grow meanwhile.
  const uint8_t* bytes = buffer_.get();
  return std::make_unique<ReadView>([bytes](int64_t offset, void* buffer, size_t count) {
    std::memcpy(buffer, bytes + offset, count);
    return count;
  }, static_cast<int64_t>(size_));
}

size_t MemoryStream::Read(void* buffer, size_t count) {
  if (count == 0 || position_ >= size_) return 0;
  const size_t available = std::min(count, size_ - position_);
  std::memcpy(buffer, buffer_.get() + position_, available);
  position_ += available;
  return available;
}

size_t MemoryStream::Write(const void* buffer, size_t count) {
  if (count == 0) return 0;
  const size_t end = position_ + count;
  if (end > capacity_) Grow(end);
  // Fills the gap left by a seek past the end: with size 4 and position 10, writing 2 bytes zeroes
  // bytes 4 to 9 and makes the size 12.
  if (position_ > size_) std::memset(buffer_.get() + size_, 0, position_ - size_);
  std::memcpy(buffer_.get() + position_, buffer, count);
  position_ = end;
  size_ = std::max(size_, end);
  return count;
}

int64_t MemoryStream::Seek(int64_t offset, SeekOrigin origin) {
  int64_t base = 0;
  if (origin == SeekOrigin::Current) base = static_cast<int64_t>(position_);
  if (origin == SeekOrigin::End) base = static_cast<int64_t>(size_);
  // Clamped at 0 but not at the end; past it, Read returns 0.
  const int64_t target = std::max<int64_t>(0, base + offset);
  position_ = static_cast<size_t>(target);
  return target;
}

void MemoryStream::SetSize(int64_t size) {
  const size_t newSize = static_cast<size_t>(std::max<int64_t>(0, size));
  if (newSize > capacity_) Grow(newSize);
  // Shrinking keeps the block and its old bytes, so growing again must zero them.
  if (newSize > size_) std::memset(buffer_.get() + size_, 0, newSize - size_);
  size_ = newSize;
  position_ = std::min(position_, size_);
}

void MemoryStream::Reserve(size_t capacity) {
  if (capacity > capacity_) Grow(capacity);
}

void MemoryStream::Assign(const void* data, size_t count) {
  SetSize(0);
  Write(data, count);
  position_ = 0;
}

MemoryStream ReadRest(Stream& source) {
  MemoryStream bytes;
  const int64_t size = source.Remaining();
  bytes.SetSize(size);
  // Fills the buffer directly rather than through Write, so the result's position stays 0.
  source.ReadBuffer(bytes.Memory(), static_cast<size_t>(size));
  return bytes;
}

void MemoryStream::Grow(size_t needed) {
  // Geometric growth keeps a stream that is written in small pieces linear.
  const size_t capacity = std::max(needed, capacity_ + capacity_ / 2);
  // Allocated before anything changes: if this throws, the stream keeps its old block and content.
  std::unique_ptr<uint8_t[], BlockRelease> grown(static_cast<uint8_t*>(AllocateBlock(capacity)));
  if (size_ > 0) std::memcpy(grown.get(), buffer_.get(), size_);
  buffer_ = std::move(grown);
  capacity_ = capacity;
}

}  // namespace talvik
