/*
 * Compresses bytes with zlib and writes the result to another stream. Write feeds input to
 * deflate, which fills output_, and FlushOutput empties that buffer whenever it is full. The end
 * of the data comes only from Finish, which must follow the last Write; the destructor just frees
 * zlib's memory and writes nothing.
 */
#include <zlib.h>

#include <algorithm>

#include "codecs/png/zlib_result.h"
#include "codecs/png/zlib_streams.h"

namespace talvik {

namespace {

constexpr int kWindowBits = 15;  // zlib format with the largest window
constexpr int kMemoryLevel = 8;

int ZlibStrategy(DeflateStrategy strategy) {
  return strategy == DeflateStrategy::dsRunLength ? Z_RLE : Z_DEFAULT_STRATEGY;
}

}  // namespace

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
  // dlDefault leaves the switch to arrive here, as does a value outside the enum.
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
  // A throw here means the destructor does not run; zlib has kept nothing after a failed init, and
  // state_ frees itself.
  if (result != Z_OK) throw ECompressionError(png::ZlibMessage(result));
  state_->z.next_out = output_.data();
  state_->z.avail_out = static_cast<uInt>(output_.size());
}

CompressionStream::~CompressionStream() { deflateEnd(&state_->z); }

void CompressionStream::FlushOutput() {
  z_stream& z = state_->z;
  // The used part is the buffer's size less the free room, so a partly filled buffer is written
  // correctly too.
  destination_.WriteBuffer(output_.data(), output_.size() - z.avail_out);
  z.next_out = output_.data();
  z.avail_out = static_cast<uInt>(output_.size());
}

void CompressionStream::Write(const void* buffer, size_t count) {
  z_stream& z = state_->z;
  const auto* in = static_cast<const uint8_t*>(buffer);
  while (count > 0) {
    // zlib counts input in a uInt, which can be narrower than size_t, so large buffers go in by
    // pieces.
    const size_t piece = std::min(count, png::kMaxZlibPiece);
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = static_cast<uInt>(piece);
    while (z.avail_in > 0) {
      // deflate needs output room to make progress; called with none, it could return Z_BUF_ERROR,
      // which would be thrown below. Output that does not fill the buffer stays there for the next
      // call.
      if (z.avail_out == 0) FlushOutput();
      const int result = deflate(&z, Z_NO_FLUSH);
      if (result != Z_OK) throw ECompressionError(png::ZlibMessage(result));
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
    // Z_OK means the output room ran out before the end was written, so the loop empties the
    // buffer and asks again until Z_STREAM_END.
    if (result == Z_STREAM_END) break;
    if (result != Z_OK) throw ECompressionError(png::ZlibMessage(result));
  }
  // Writes the tail that the last deflate call left in the buffer.
  FlushOutput();
}

}  // namespace talvik
