/*
 * Walks the chunks from just past the signature and overwrites each stored CRC with one computed
 * from the chunk's code and data.
 */
#include "tools/fuzz/png_crc_repair.h"

#include <algorithm>

#include "imaging/big_endian.h"
#include "codecs/png/png_constants.h"

namespace talvik {

namespace {

constexpr size_t kChunkCodeOffset = 4;

}  // namespace

void RepairPngCrcs(uint8_t* data, size_t size) {
  size_t position = PngSignature.size();
  while (position <= size && size - position >= kChunkHeadLength + kChunkCrcLength) {
    const uint64_t length = ReadBigEndian32(data + position);
    // The loop condition leaves room for head and CRC, so this subtraction cannot wrap, and a huge
    // length ends the walk.
    if (length > size - position - kChunkHeadLength - kChunkCrcLength) return;
    PngChunkCode code;
    std::copy_n(data + position + kChunkCodeOffset, code.size(), code.begin());
    uint8_t* chunkData = data + position + kChunkHeadLength;
    WriteBigEndian32(chunkData + length, PngCrc(code, chunkData, static_cast<size_t>(length)));
    position += kChunkHeadLength + static_cast<size_t>(length) + kChunkCrcLength;
  }
}

}  // namespace talvik
