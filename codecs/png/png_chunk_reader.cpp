/*
 * Walks a PNG stream one chunk at a time: Next opens a chunk, Read and Hold consume its data while
 * updating the CRC, and Finish passes the rest through Read too, so that the CRC covers skipped
 * bytes.
 */
#include "codecs/png/png_chunk_reader.h"

#include <algorithm>

#include "codecs/png/png_chunk_io.h"
#include "codecs/png/zlib_streams.h"

namespace talvik {

namespace {

constexpr size_t kSkipBlockSize = kZlibBlockSize;

}  // namespace

void PngChunkReader::Next() {
  Finish();
  ReadChunkHead(bytes_, chunk_);
  left_ = chunk_.Length;
  crc_ = PngCrcUpdate(kPngCrcStart, chunk_.Code.data(), chunk_.Code.size());
  open_ = true;
}

size_t PngChunkReader::Read(uint8_t* buffer, size_t count) {
  const size_t wanted = std::min<size_t>(count, left_);
  if (wanted == 0) return 0;
  if (bytes_.Read(buffer, wanted) != wanted) RaiseChunkPastStreamEnd();
  crc_ = PngCrcUpdate(crc_, buffer, wanted);
  left_ -= static_cast<uint32_t>(wanted);
  return wanted;
}

std::span<const uint8_t> PngChunkReader::Hold() {
  return {held_.data(), Read(held_.data(), held_.size())};
}

void PngChunkReader::Finish() {
  if (!open_) return;
  if (left_ > 0 && skipBuffer_.empty()) skipBuffer_.resize(kSkipBlockSize);
  while (left_ > 0) Read(skipBuffer_.data(), skipBuffer_.size());
  // Cleared before the check, so a Finish after a CRC failure does not read on.
  open_ = false;
  CheckChunkCrc(bytes_, chunk_, ~crc_);
}

void PngChunkReader::Restart(int64_t chunkStart) {
  // Abandons the current chunk without a CRC check; otherwise Next would first try to finish it
  // from the new position.
  open_ = false;
  left_ = 0;
  bytes_.SetPosition(chunkStart);
}

}  // namespace talvik
