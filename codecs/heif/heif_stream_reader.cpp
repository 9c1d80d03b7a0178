#include "codecs/heif/heif_stream_reader.h"

namespace talvik {

namespace {

constexpr int kReaderApiVersion = 1;
constexpr int kCallbackSucceeded = 0;
constexpr int kCallbackFailed = -1;

}  // namespace

HeifStreamReader::HeifStreamReader(Stream& stream)
    : stream_(stream), start_(stream.Position()), fileBytes_(stream.Remaining()) {}

const heif_reader& HeifStreamReader::Callbacks() {
  static const heif_reader callbacks = {kReaderApiVersion, Position, Read, Seek, WaitForFileSize};
  return callbacks;
}

int64_t HeifStreamReader::Position(void* reader) {
  auto* self = static_cast<HeifStreamReader*>(reader);
  return self->stream_.Position() - self->start_;
}

// A short read fails the call: the library then reports the file as
// truncated instead of decoding whatever the buffer held.
int HeifStreamReader::Read(void* data, size_t size, void* reader) {
  // The library asks for empty reads, with no buffer, for empty boxes.
  if (size == 0) return kCallbackSucceeded;
  auto* self = static_cast<HeifStreamReader*>(reader);
  if (static_cast<uint64_t>(Position(reader)) + size > static_cast<uint64_t>(self->fileBytes_)) return kCallbackFailed;
  return self->stream_.Read(data, size) == size ? kCallbackSucceeded : kCallbackFailed;
}

int HeifStreamReader::Seek(int64_t position, void* reader) {
  auto* self = static_cast<HeifStreamReader*>(reader);
  if (position < 0 || position > self->fileBytes_) return kCallbackFailed;
  self->stream_.SetPosition(self->start_ + position);
  return kCallbackSucceeded;
}

heif_reader_grow_status HeifStreamReader::WaitForFileSize(int64_t targetSize, void* reader) {
  auto* self = static_cast<HeifStreamReader*>(reader);
  return targetSize <= self->fileBytes_ ? heif_reader_grow_status_size_reached
                                        : heif_reader_grow_status_size_beyond_eof;
}

}  // namespace talvik
