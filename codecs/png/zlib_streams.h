// Streams over zlib: DecompressionStream inflates a zlib-format stream read
// from a source; CompressionStream deflates what is written into a
// destination. Both move data in blocks of kZlibBlockSize bytes and report
// zlib failures with zlib's own text for the result code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "imaging/exception.h"
#include "imaging/stream.h"

namespace talvik {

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
  // Reads compressed data from the source's current position; the source
  // must outlive this object.
  explicit DecompressionStream(Stream& source);
  ~DecompressionStream();
  DecompressionStream(const DecompressionStream&) = delete;
  DecompressionStream& operator=(const DecompressionStream&) = delete;

  // Inflates up to count bytes; answers fewer only when the zlib stream has
  // ended. Raises EDecompressionError on corrupt or truncated data.
  size_t Read(void* buffer, size_t count);
  bool Ended() const { return ended_; }

private:
  struct State;
  void Refill();

  Stream& source_;
  std::unique_ptr<State> state_;
  std::array<uint8_t, kZlibBlockSize> input_{};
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
