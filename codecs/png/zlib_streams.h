// Streams over zlib: DecompressionStream inflates a zlib-format stream read
// from a source; CompressionStream deflates what is written into a
// destination. Both move data in blocks of kZlibBlockSize bytes and report
// zlib failures with zlib's own text for the result code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "imaging/exception.h"
#include "imaging/stream.h"

namespace talvik {

class InflateBackend;

class EZlibError : public Exception {
public:
  using Exception::Exception;
};

class EDecompressionError : public EZlibError {
public:
  using EZlibError::EZlibError;
};

class ECompressionError : public EZlibError {
public:
  using EZlibError::EZlibError;
};

inline constexpr size_t kZlibBlockSize = 16384;

// zlib's own message text for a result code, for the stream exceptions.
std::string ZlibMessage(int result);

// zlib compression levels by name.
enum class DeflateLevel { dlNone, dlFastest, dlDefault, dlMax };

// The zlib level (0 to 9, or zlib's own default) of a named level.
int ZlibLevelOf(DeflateLevel level);

// How deflate looks for repeats: anywhere in its window (the default), or
// only as runs of the byte before, which is several times quicker and, after
// PNG row filters, loses little on photographs.
enum class DeflateStrategy { dsDefault, dsRunLength };

class DecompressionStream {
public:
  // Reads compressed data from the source's current position with zlib;
  // the source must outlive this object.
  explicit DecompressionStream(Stream& source);
  // The same where `rewind` can set the source back to the first byte of
  // the compressed data: ISA-L's inflate then serves while it can (where
  // the build has it and the fast paths are on). When it refuses the
  // stream, or the source fails while it reads, the stream is read again
  // from its start with zlib, and what zlib makes of it, beyond the bytes
  // already handed out, is what the reads give and raise: the same bytes
  // and messages as zlib's alone.
  DecompressionStream(Stream& source, std::function<void()> rewind);
  ~DecompressionStream();
  DecompressionStream(const DecompressionStream&) = delete;
  DecompressionStream& operator=(const DecompressionStream&) = delete;

  // Inflates up to count bytes; answers fewer only when the zlib stream has
  // ended. Raises EDecompressionError on corrupt or truncated data.
  size_t Read(void* buffer, size_t count);
  bool Ended() const { return ended_; }

private:
  void Refill();
  size_t Inflate(uint8_t* out, size_t count);
  void FallBackToZlib();

  Stream& source_;
  std::function<void()> rewind_;
  // ISA-L's inflate, or zlib's (inflate_backend.h).
  std::unique_ptr<InflateBackend> inflater_;
  bool mayFallBack_ = false;
  uint64_t delivered_ = 0;
  std::array<uint8_t, kZlibBlockSize> input_{};
  const uint8_t* next_ = nullptr;
  size_t available_ = 0;
  bool ended_ = false;
};

class CompressionStream {
public:
  // Writes the zlib stream into the destination, which must outlive this object.
  CompressionStream(Stream& destination, DeflateLevel level,
                    DeflateStrategy strategy = DeflateStrategy::dsDefault);
  // The same at a zlib level: 0 (stored) to 9 (smallest), or -1 for zlib's default.
  CompressionStream(Stream& destination, int zlibLevel, DeflateStrategy strategy);
  ~CompressionStream();
  CompressionStream(const CompressionStream&) = delete;
  CompressionStream& operator=(const CompressionStream&) = delete;

  void Write(const void* buffer, size_t count);
  // Completes the zlib stream and writes what remains. Call once, after the
  // last Write; without it the destination holds an unfinished stream.
  void Finish();

private:
  struct State;
  void FlushOutput();

  Stream& destination_;
  std::unique_ptr<State> state_;
  std::array<uint8_t, kZlibBlockSize> output_{};
};

}  // namespace talvik
