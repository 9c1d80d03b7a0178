// A small byte-stream abstraction used by every codec: read, write, seek and
// resize, plus checked helpers that raise when fewer bytes move than asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace talvik {

enum class SeekOrigin { Begin, Current, End };

class Stream {
public:
  virtual ~Stream() = default;

  // Transfers up to count bytes; answers how many were moved.
  virtual size_t Read(void* buffer, size_t count) = 0;
  virtual size_t Write(const void* buffer, size_t count) = 0;
  // Answers the new position. Seeking before the start clamps to 0.
  virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;
  virtual int64_t Size();
  virtual void SetSize(int64_t size) = 0;
  // A hint that the stream will hold about capacity bytes: a stream that
  // grows in steps makes room for them at once. The default ignores it.
  virtual void Reserve(size_t capacity);

  int64_t Position() { return Seek(0, SeekOrigin::Current); }
  void SetPosition(int64_t position) { Seek(position, SeekOrigin::Begin); }
  // Bytes from the position to the end (0 when positioned past the end).
  int64_t Remaining();

  // Raise EReadError / EWriteError unless exactly count bytes move.
  void ReadBuffer(void* buffer, size_t count);
  void WriteBuffer(const void* buffer, size_t count);

  // Another read-only stream over the same bytes, at position 0, with a
  // position of its own, which may be read on another thread while this
  // stream and other views are (none of them written meanwhile); it must
  // not outlive this stream. Null where this kind of stream has none.
  virtual std::unique_ptr<Stream> OpenReadView();

  // Copies count bytes from source's position (count 0: the whole source from
  // its start). Answers the bytes copied; raises EReadError on a short read.
  int64_t CopyFrom(Stream& source, int64_t count);
};

// A read-only view over bytes that `readAt` reads from any offset (up to
// count bytes there, answering how many) and that end at `size`.
class ReadView : public Stream {
public:
  using ReadAt = std::function<size_t(int64_t offset, void* buffer, size_t count)>;
  ReadView(ReadAt readAt, int64_t size) : readAt_(std::move(readAt)), size_(size) {}

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void*, size_t) override { return 0; }
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int64_t Size() override { return size_; }
  void SetSize(int64_t) override {}

private:
  ReadAt readAt_;
  int64_t size_;
  int64_t position_ = 0;
};

}  // namespace talvik
