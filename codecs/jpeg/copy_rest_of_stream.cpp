/*
 * Appends the rest of one stream to another, choosing by the source's dynamic type between a
 * direct copy and gathering the bytes in memory for one final write.
 */
#include "codecs/jpeg/copy_rest_of_stream.h"

#include <cstdint>
#include <vector>

#include "imaging/file_stream.h"
#include "imaging/memory_stream.h"

namespace talvik {

namespace {

constexpr size_t kDefaultStartSize = 1024;

bool KnowsItsSize(Stream& stream) {
  return dynamic_cast<MemoryStream*>(&stream) != nullptr || dynamic_cast<FileStream*>(&stream) != nullptr;
}

// startSize must be above 0: an empty buffer stays empty when doubled, and the loop would not end.
void CopyByGrowingBuffer(Stream& source, Stream& target, size_t startSize) {
  std::vector<uint8_t> buffer(startSize);
  size_t used = 0;
  for (;;) {
    used += source.Read(buffer.data() + used, buffer.size() - used);
    // A short read counts as the end. Exactly 1024 bytes fill a 1024-byte buffer, so it doubles
    // and the next read adds 0.
    if (used < buffer.size()) break;
    buffer.resize(buffer.size() * 2);
  }
  target.WriteBuffer(buffer.data(), used);
}

}  // namespace

void CopyRestOfStream(Stream& source, Stream& target, int startSize) {
  if (KnowsItsSize(source)) {
    const int64_t rest = source.Remaining();
    if (rest <= 0) return;
    // Room for all of it at once: no copy of what came before each growth.
    target.Reserve(static_cast<size_t>(target.Size() + rest));
    target.CopyFrom(source, rest);
    return;
  }
  CopyByGrowingBuffer(source, target, startSize > 0 ? static_cast<size_t>(startSize) : kDefaultStartSize);
}

}  // namespace talvik
