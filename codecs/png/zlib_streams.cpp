#include "codecs/png/zlib_streams.h"

#include <zlib.h>

#include <algorithm>

namespace talvik {

namespace {

constexpr int kWindowBits = 15;  // zlib format with the largest window
constexpr int kMemoryLevel = 8;
// The most bytes handed to zlib in one call (its counters are 32-bit).
constexpr size_t kMaxZlibPiece = size_t{1} << 30;

int ZlibStrategy(DeflateStrategy strategy) {
  return strategy == DeflateStrategy::dsRunLength ? Z_RLE : Z_DEFAULT_STRATEGY;
}

}  // namespace

std::string ZlibMessage(int result) { return zError(result); }

int ZlibLevelOf(DeflateLevel level) {
  switch (level) {
    case DeflateLevel::dlNone:
      return Z_NO_COMPRESSION;
    case DeflateLevel::dlFastest:
      return Z_BEST_SPEED;
    case DeflateLevel::dlMax:
      return Z_BEST_COMPRESSION;
    case DeflateLevel::dlDefault:
      break;
  }
  return Z_DEFAULT_COMPRESSION;
}

struct CompressionStream::State {
  z_stream z{};
};

CompressionStream::CompressionStream(Stream& destination, DeflateLevel level, DeflateStrategy strategy)
    : CompressionStream(destination, ZlibLevelOf(level), strategy) {}

CompressionStream::CompressionStream(Stream& destination, int zlibLevel, DeflateStrategy strategy)
    : destination_(destination), state_(std::make_unique<State>()) {
  const int result =
      deflateInit2(&state_->z, zlibLevel, Z_DEFLATED, kWindowBits, kMemoryLevel, ZlibStrategy(strategy));
  if (result != Z_OK) throw ECompressionError(ZlibMessage(result));
  state_->z.next_out = output_.data();
  state_->z.avail_out = static_cast<uInt>(output_.size());
}

CompressionStream::~CompressionStream() { deflateEnd(&state_->z); }

void CompressionStream::FlushOutput() {
  z_stream& z = state_->z;
  destination_.WriteBuffer(output_.data(), output_.size() - z.avail_out);
  z.next_out = output_.data();
  z.avail_out = static_cast<uInt>(output_.size());
}

void CompressionStream::Write(const void* buffer, size_t count) {
  z_stream& z = state_->z;
  const auto* in = static_cast<const uint8_t*>(buffer);
  while (count > 0) {
    const size_t piece = std::min(count, kMaxZlibPiece);
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = static_cast<uInt>(piece);
    while (z.avail_in > 0) {
      if (z.avail_out == 0) FlushOutput();
      const int result = deflate(&z, Z_NO_FLUSH);
      if (result != Z_OK) throw ECompressionError(ZlibMessage(result));
    }
    in += piece;
    count -= piece;
  }
}

void CompressionStream::Finish() {
  z_stream& z = state_->z;
  for (;;) {
    if (z.avail_out == 0) FlushOutput();
    const int result = deflate(&z, Z_FINISH);
    if (result == Z_STREAM_END) break;
    if (result != Z_OK) throw ECompressionError(ZlibMessage(result));
  }
  FlushOutput();
}


struct DecompressionStream::State {
  z_stream z{};
};

DecompressionStream::DecompressionStream(Stream& source) : source_(source), state_(std::make_unique<State>()) {
  const int result = inflateInit2(&state_->z, kWindowBits);
  if (result != Z_OK) throw EDecompressionError(ZlibMessage(result));
}

DecompressionStream::~DecompressionStream() { inflateEnd(&state_->z); }

void DecompressionStream::Refill() {
  state_->z.next_in = input_.data();
  state_->z.avail_in = static_cast<uInt>(source_.Read(input_.data(), input_.size()));
}

size_t DecompressionStream::Read(void* buffer, size_t count) {
  z_stream& z = state_->z;
  auto* out = static_cast<uint8_t*>(buffer);
  size_t produced = 0;
  while (produced < count && !ended_) {
    const size_t piece = std::min(count - produced, kMaxZlibPiece);
    z.next_out = out + produced;
    z.avail_out = static_cast<uInt>(piece);
    if (z.avail_in == 0) Refill();
    // Without new input and without room for progress zlib answers
    // Z_BUF_ERROR, so this loop cannot spin on a truncated stream.
    const int result = inflate(&z, Z_NO_FLUSH);
    produced += piece - z.avail_out;
    if (result == Z_STREAM_END)
      ended_ = true;
    else if (result != Z_OK)
      throw EDecompressionError(ZlibMessage(result));
  }
  return produced;
}

}  // namespace talvik
