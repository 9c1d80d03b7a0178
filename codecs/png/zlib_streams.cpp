/*
 * Deflates written bytes into a destination and inflates bytes read from a source, both through
 * fixed block buffers. On the way out, deflate fills output_, which goes to the destination
 * whenever it is full, and Finish must follow the last Write to end the stream. On the way in,
 * Read draws on input_ through an InflateBackend. Given a rewind callback, a first failure makes
 * it start over with zlib, skip the delivered_ bytes already handed out and repeat the failed
 * read.
 */
#include "codecs/png/zlib_streams.h"

#include <zlib.h>

#include <algorithm>
#include <utility>

#include "codecs/png/inflate_backend.h"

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
  // Zeroed so that zlib finds null allocator hooks and uses its own.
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

// Frees deflate's state without writing: whatever Finish has not passed on is dropped.
CompressionStream::~CompressionStream() { deflateEnd(&state_->z); }

// Also serves a partly filled block: with avail_out at 384 of 16384, 16000 bytes are written.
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
      // deflate must have output room on entry; with none it could answer Z_BUF_ERROR, which the
      // check below would raise as a failure.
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
    // Z_OK here means that deflate filled the block and still has more, so the loop empties the
    // block and calls again.
    if (result == Z_STREAM_END) break;
    if (result != Z_OK) throw ECompressionError(ZlibMessage(result));
  }
  FlushOutput();
}


namespace {

class ZlibInflate : public InflateBackend {
public:
  ZlibInflate() {
    const int result = inflateInit2(&z_, kWindowBits);
    if (result != Z_OK) throw EDecompressionError(ZlibMessage(result));
  }
  ~ZlibInflate() override { inflateEnd(&z_); }
  // zlib's inner state points back to its z_stream, so a copy would neither work nor be freed
  // properly.
  ZlibInflate(const ZlibInflate&) = delete;
  ZlibInflate& operator=(const ZlibInflate&) = delete;

  int Inflate(const uint8_t*& in, size_t& inAvail, uint8_t*& out, size_t& outAvail) override {
    return InflateWithin(z_, kMaxZlibPiece, in, inAvail, out, outAvail, [&] { return inflate(&z_, Z_NO_FLUSH); });
  }

private:
  z_stream z_{};
};

}  // namespace

std::unique_ptr<InflateBackend> ZlibInflateBackend() { return std::make_unique<ZlibInflate>(); }

#if !TALVIK_WITH_ISAL
// Without ISA-L the rewinding constructor starts on zlib too, and a failure still costs one second
// pass.
std::unique_ptr<InflateBackend> FastestInflateBackend() { return ZlibInflateBackend(); }
#endif

DecompressionStream::DecompressionStream(Stream& source) : source_(source), inflater_(ZlibInflateBackend()) {}

DecompressionStream::DecompressionStream(Stream& source, std::function<void()> rewind)
    : source_(source), rewind_(std::move(rewind)), inflater_(FastestInflateBackend()) {
  // An empty callback turns the fallback off, and failures then go straight to the caller.
  mayFallBack_ = static_cast<bool>(rewind_);
}

DecompressionStream::~DecompressionStream() = default;

void DecompressionStream::Refill() {
  next_ = input_.data();
  available_ = source_.Read(input_.data(), input_.size());
}

size_t DecompressionStream::Inflate(uint8_t* out, size_t count) {
  size_t produced = 0;
  while (produced < count && !ended_) {
    uint8_t* next = out + produced;
    size_t room = count - produced;
    if (available_ == 0) Refill();
    // Without new input and without room for progress the inflater answers
    // Z_BUF_ERROR, so this loop cannot spin on a truncated stream.
    const int result = inflater_->Inflate(next_, available_, next, room);
    // The backend advances next and lowers room by what it wrote: for a count of 100 with 40 left,
    // 60 are produced.
    produced = count - room;
    if (result == Z_STREAM_END)
      ended_ = true;
    else if (result != Z_OK)
      throw EDecompressionError(ZlibMessage(result));
  }
  return produced;
}

// zlib from the stream's start, past the bytes already handed out; its
// failures on the way are the stream's.
void DecompressionStream::FallBackToZlib() {
  // Cleared before anything can fail, so the stream is restarted at most once.
  mayFallBack_ = false;
  rewind_();
  inflater_ = ZlibInflateBackend();
  // What is left in input_ was read before the rewind and must not reach the new inflater.
  available_ = 0;
  ended_ = false;
  std::array<uint8_t, kZlibBlockSize> skipped{};
  // With delivered_ at 20000 this skips 16384 bytes, then 3616. The test of ended_ stops the loop
  // if zlib's stream ends sooner, where Inflate would answer 0 for ever.
  for (uint64_t left = delivered_; left > 0 && !ended_;)
    left -= Inflate(skipped.data(), static_cast<size_t>(std::min<uint64_t>(left, skipped.size())));
}

size_t DecompressionStream::Read(void* buffer, size_t count) {
  for (;;) {
    try {
      const size_t produced = Inflate(static_cast<uint8_t*>(buffer), count);
      // Counted only when the whole call succeeds. Bytes a failing call left in the buffer are not
      // in delivered_, so the retry writes them again from the buffer's start.
      delivered_ += produced;
      return produced;
    } catch (...) {
      // The source's own failures too: the fast inflate reads ahead of
      // zlib, and zlib may meet another failure first.
      if (!mayFallBack_) throw;
    }
    // Outside the try, so that failures of the rewind or of zlib while skipping reach the caller.
    FallBackToZlib();
  }
}

}  // namespace talvik
