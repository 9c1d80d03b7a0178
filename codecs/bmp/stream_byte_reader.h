// Byte-at-a-time reading of a stream through a block buffer, for the RLE
// decoders. A stream that ends early reads as zero bytes from there on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "imaging/stream.h"

namespace talvik {

class StreamByteReader {
public:
  explicit StreamByteReader(Stream& stream) : stream_(stream) {}
  StreamByteReader(const StreamByteReader&) = delete;
  StreamByteReader& operator=(const StreamByteReader&) = delete;

  uint8_t ReadByte();
  void Skip(size_t count);
  // True once a read found the stream's end (that read gave a zero byte).
  bool Ended() const { return ended_; }
  // Moves the stream back to the first byte not consumed (the buffer reads ahead).
  void Release();

private:
  static constexpr size_t kBlockSize = 4096;

  bool Fill();

  Stream& stream_;
  std::array<uint8_t, kBlockSize> block_{};
  size_t position_ = 0;
  size_t length_ = 0;
  bool ended_ = false;
};

}  // namespace talvik
