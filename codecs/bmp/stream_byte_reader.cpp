/*
 * Serves bytes from a block that is refilled once position_ reaches length_, and hands the unread
 * rest back on Release.
 */
#include "codecs/bmp/stream_byte_reader.h"

namespace talvik {

bool StreamByteReader::Fill() {
  position_ = 0;
  length_ = stream_.Read(block_.data(), block_.size());
  return length_ > 0;
}

uint8_t StreamByteReader::ReadByte() {
  if (position_ == length_ && !Fill()) {
    ended_ = true;
    return 0;
  }
  return block_[position_++];
}

void StreamByteReader::Skip(size_t count) {
  for (size_t i = 0; i < count; ++i) ReadByte();
}

void StreamByteReader::Release() {
  const auto unread = static_cast<int64_t>(length_ - position_);
  if (unread > 0) stream_.Seek(-unread, SeekOrigin::Current);
  // Equal counters make the next ReadByte refill from the stream's new position.
  position_ = length_ = 0;
}

}  // namespace talvik
