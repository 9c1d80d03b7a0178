/*
 * Joins the IDAT chunks into one stream by letting ReachImageData move the chunk reader on
 * whenever the current chunk is used up. Read and SkipToEnd both rely on it, and share ended_,
 * which keeps the reader untouched once IEND is finished.
 */
#include "codecs/png/png_image_data_stream.h"

#include "codecs/png/png_chunk_rules.h"

namespace talvik {

size_t PngImageDataStream::Read(void* buffer, size_t count) {
  auto* out = static_cast<uint8_t*>(buffer);
  // One call may span several IDAT chunks; the answer falls short of count only at IEND.
  size_t produced = 0;
  while (produced < count && ReachImageData()) produced += chunks_.Read(out + produced, count - produced);
  delivered_ += static_cast<int64_t>(produced);
  return produced;
}

void PngImageDataStream::SkipToEnd() {
  while (ReachImageData()) chunks_.Finish();
}

bool PngImageDataStream::ReachImageData() {
  while (!ended_) {
    const PngChunk& chunk = chunks_.Current();
    if (chunk.Kind == PngChunkKind::ckIEND) {
      chunks_.Finish();
      ended_ = true;
      break;
    }
    // An IDAT chunk that is empty or fully read is passed over like the others.
    if (chunk.Kind == PngChunkKind::ckIDAT && chunks_.DataLeft() > 0) return true;
    chunks_.Next();
    if (chunk.Kind == PngChunkKind::ckIHDR) RaiseSecondHeader();
    if (chunk.Kind != PngChunkKind::ckIDAT && chunk.Kind != PngChunkKind::ckIEND && chunk.Kind != PngChunkKind::ckPLTE && chunk.Kind != PngChunkKind::cktRNS)
      CheckUnknownChunk(chunk.Code);
  }
  return false;
}

size_t PngImageDataStream::Write(const void*, size_t) { return 0; }

int64_t PngImageDataStream::Seek(int64_t, SeekOrigin) { return delivered_; }

void PngImageDataStream::SetSize(int64_t) {}

}  // namespace talvik
