/*
 * Serves small reads from a block fetched ahead, so the source usually stands further on than
 * position_, the place this stream reports. GiveBack settles that difference by seeking the source
 * back, and the destructor relies on it.
 */
#include "imaging/buffered_read_stream.h"

#include <algorithm>
#include <cstring>

namespace talvik {

BufferedReadStream::~BufferedReadStream() { GiveBack(); }

void BufferedReadStream::GiveBack() {
  // With nothing held there is no read-ahead to undo, so a source that was never read is not
  // moved.
  if (Held() > 0) source_.Seek(position_, SeekOrigin::Begin);
  next_ = filled_ = 0;
}

// Asking for the position is put off until first use, so the source may still be moved between
// construction and the first read or seek.
void BufferedReadStream::Start() {
  if (started_) return;
  started_ = true;
  position_ = source_.Position();
}

size_t BufferedReadStream::Read(void* buffer, size_t count) {
  Start();
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    if (Held() > 0) {
      const size_t piece = std::min(Held(), count - done);
      std::memcpy(out + done, block_.data() + next_, piece);
      next_ += piece;
      done += piece;
      position_ += static_cast<int64_t>(piece);
      continue;
    }
    if (count - done >= kBlockSize) {
      const size_t got = source_.Read(out + done, count - done);
      done += got;
      position_ += static_cast<int64_t>(got);
      break;
    }
    // The block is allocated at the first small read, so a stream used only for large ones never
    // needs it.
    if (block_.empty()) block_.resize(kBlockSize);
    next_ = 0;
    filled_ = source_.Read(block_.data(), block_.size());
    // A read of no bytes is taken as the end, and the count gathered so far is returned, possibly
    // short.
    if (filled_ == 0) break;
  }
  return done;
}

int64_t BufferedReadStream::Seek(int64_t offset, SeekOrigin origin) {
  Start();
  int64_t target = offset;
  if (origin == SeekOrigin::Current) target += position_;
  if (origin == SeekOrigin::End) target += Size();
  // A target before the start is clamped to 0: seeking by -50 from position 20 lands at 0.
  target = std::max<int64_t>(target, 0);
  if (target == position_) return position_;
  // The held block covers the source from position_ - next_ on.
  const int64_t blockStart = position_ - static_cast<int64_t>(next_);
  if (target >= blockStart && target <= blockStart + static_cast<int64_t>(filled_)) {
    next_ = static_cast<size_t>(target - blockStart);
    position_ = target;
    return position_;
  }
  next_ = filled_ = 0;
  position_ = source_.Seek(target, SeekOrigin::Begin);
  return position_;
}

int64_t BufferedReadStream::Size() {
  // Any negative size means not yet known, so an empty source, with size 0, is still asked only
  // once.
  if (size_ < 0) size_ = source_.Size();
  return size_;
}

size_t BufferedReadStream::Write(const void*, size_t) { return 0; }

void BufferedReadStream::SetSize(int64_t) {}

}  // namespace talvik
