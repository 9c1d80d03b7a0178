#include <zlib.h>

#include <algorithm>

#include "codecs/png/zlib_result.h"
#include "codecs/png/zlib_streams.h"

namespace talvik {

namespace {

constexpr int kWindowBits = 15;  // zlib format with the largest window

}  // namespace

struct DecompressionStream::State {
  z_stream z{};
};

DecompressionStream::DecompressionStream(Stream& source) : source_(source), state_(std::make_unique<State>()) {
  const int result = inflateInit2(&state_->z, kWindowBits);
  if (result != Z_OK) throw EDecompressionError(png::ZlibMessage(result));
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
    const size_t piece = std::min(count - produced, png::kMaxZlibPiece);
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
      throw EDecompressionError(png::ZlibMessage(result));
  }
  return produced;
}

}  // namespace talvik
