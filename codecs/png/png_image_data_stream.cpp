#include "codecs/png/png_image_data_stream.h"

#include <algorithm>
#include <array>

#include "codecs/png/png_byte_order.h"
#include "codecs/png/png_constants.h"
#include "imaging/exception.h"

namespace talvik {

namespace {

constexpr size_t kCodeOffset = 4;

}  // namespace

PngImageDataStream::PngImageDataStream(Stream& file, int64_t firstChunk)
    : file_(file), nextChunk_(firstChunk), ended_(firstChunk < 0) {}

bool PngImageDataStream::NextImageDataChunk() {
  while (!ended_) {
    file_.SetPosition(nextChunk_);
    std::array<uint8_t, kChunkHeadLength> head{};
    if (file_.Read(head.data(), head.size()) != head.size()) break;
    const uint32_t length = png::ReadBigEndian32(head.data());
    PngChunkCode code;
    std::copy_n(head.begin() + kCodeOffset, code.size(), code.begin());
    nextChunk_ += static_cast<int64_t>(kChunkHeadLength + length + kChunkCrcLength);
    const PngChunkKind kind = ChunkKindOf(code);
    if (kind == ckIEND) break;
    if (kind == ckIDAT && length > 0) {
      left_ = length;
      return true;
    }
  }
  ended_ = true;
  return false;
}

size_t PngImageDataStream::Read(void* buffer, size_t count) {
  auto* out = static_cast<uint8_t*>(buffer);
  size_t produced = 0;
  while (produced < count && (left_ > 0 || NextImageDataChunk())) {
    const size_t piece = std::min<size_t>(count - produced, left_);
    const size_t got = file_.Read(out + produced, piece);
    produced += got;
    left_ -= static_cast<uint32_t>(got);
    if (got < piece) {
      ended_ = true;
      left_ = 0;
    }
  }
  position_ += static_cast<int64_t>(produced);
  return produced;
}

size_t PngImageDataStream::Write(const void*, size_t) { return 0; }

int64_t PngImageDataStream::Seek(int64_t offset, SeekOrigin origin) {
  const int64_t target = origin == SeekOrigin::Current ? position_ + offset : offset;
  if (origin == SeekOrigin::End || target != position_) throw EReadError();
  return position_;
}

void PngImageDataStream::SetSize(int64_t) { throw EWriteError(); }

}  // namespace talvik
