// A read-only stream over another stream that reads it a block at a time and
// keeps its own position: many small reads (the heads and CRCs of PNG
// chunks) cost one read of the underlying stream per block, and asking for
// the position or the size costs nothing after the first time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/stream.h"

namespace talvik {

class BufferedReadStream : public Stream {
public:
  // Small enough to keep reads short, large enough that a block holds
  // hundreds of small chunks.
  static constexpr size_t kBlockSize = 16 * 1024;

  // Starts where the source stands at the first read or seek. The source
  // must outlive this stream and must not be used directly meanwhile.
  explicit BufferedReadStream(Stream& source) : source_(source) {}
  // Gives back the bytes read ahead (GiveBack).
  ~BufferedReadStream() override;
  BufferedReadStream(const BufferedReadStream&) = delete;
  BufferedReadStream& operator=(const BufferedReadStream&) = delete;

  // Reads of a block or more go straight into the caller's buffer.
  size_t Read(void* buffer, size_t count) override;
  // Within the bytes held, only the position moves; anywhere else the held
  // bytes are dropped and the source seeks.
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  // The source's size, asked once: the source is taken not to grow.
  int64_t Size() override;

  // Drops the bytes read ahead and leaves the source at this stream's
  // position, where it may be read directly from then on.
  void GiveBack();

  // Read-only: writes move nothing and the size stays.
  size_t Write(const void* buffer, size_t count) override;
  void SetSize(int64_t size) override;

private:
  void Start();
  size_t Held() const { return filled_ - next_; }

  Stream& source_;
  std::vector<uint8_t> block_;
  size_t next_ = 0;    // the next byte of block_ to hand out
  size_t filled_ = 0;  // bytes of block_ read from the source
  int64_t position_ = 0;
  int64_t size_ = -1;  // not asked yet
  bool started_ = false;
};

}  // namespace talvik
