// A small byte-stream abstraction used by every codec: read, write, seek and
// resize, plus checked helpers that raise when fewer bytes move than asked.
#pragma once

#include <cstddef>
#include <cstdint>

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

  // Copies count bytes from source's position (count 0: the whole source from
  // its start). Answers the bytes copied; raises EReadError on a short read.
  int64_t CopyFrom(Stream& source, int64_t count);
};

}  // namespace talvik
