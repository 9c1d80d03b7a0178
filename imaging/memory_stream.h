#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/stream.h"

namespace talvik {

// A stream over a growable in-memory buffer.
class MemoryStream : public Stream {
public:
  MemoryStream() = default;
  MemoryStream(const MemoryStream& other);
  MemoryStream& operator=(const MemoryStream& other);
  MemoryStream(MemoryStream&& other) noexcept;
  MemoryStream& operator=(MemoryStream&& other) noexcept;

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(size_); }
  void SetSize(int64_t size) override;
  std::unique_ptr<Stream> OpenReadView() override;

  // The stream's bytes; valid until the next write or size change.
  uint8_t* Memory() { return buffer_.get(); }
  const uint8_t* Memory() const { return buffer_.get(); }
  // Reserves room for at least capacity bytes without changing the size.
  void Reserve(size_t capacity) override;
  void Clear() { SetSize(0); }
  // Replaces the whole content with a copy of the bytes, positioned at 0.
  void Assign(const void* data, size_t count);
  std::vector<uint8_t> Bytes() const { return {buffer_.get(), buffer_.get() + size_}; }

private:
  struct BlockRelease {
    void operator()(uint8_t* block) const;
  };

  void Grow(size_t needed);

  // capacity_ bytes of storage (a memory block, so large streams get
  // huge-page friendly, reusable memory); bytes past size_ are undefined.
  std::unique_ptr<uint8_t[], BlockRelease> buffer_;
  size_t capacity_ = 0;
  size_t size_ = 0;
  size_t position_ = 0;
};

// The bytes of the source from its position to its end, read in one piece
// into a stream of their size, positioned at 0.
MemoryStream ReadRest(Stream& source);

}  // namespace talvik
