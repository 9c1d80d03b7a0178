#include "codecs/bmp/rle_decoder.h"

#include <algorithm>

#include "codecs/bmp/bmp_format.h"
#include "imaging/exception.h"

namespace talvik {

using namespace bmp;

namespace {

[[noreturn]] void RaiseDeltaUnsupported() { throw ImageException("RLE code #2 is not supported"); }

bool IsLineEnd(uint8_t code) { return code == kRleEndOfLine || code == kRleEndOfBitmap; }

// Nibble p of a line: even p is the high nibble of byte p / 2. The other
// nibble of the byte keeps its value.
void SetNibble(uint8_t* line, size_t p, uint8_t value) {
  uint8_t& byte = line[p / 2];
  byte = p % 2 == 0 ? static_cast<uint8_t>((byte & 0x0F) | (value << 4)) : static_cast<uint8_t>((byte & 0xF0) | value);
}

// The data ended at nibble p: the rest of the line reads as zero.
void ZeroFromNibble(uint8_t* line, size_t lineSize, size_t p) {
  if (p >= 2 * lineSize) return;
  if (p % 2 != 0) SetNibble(line, p++, 0);
  std::fill(line + p / 2, line + lineSize, uint8_t{0});
}

}  // namespace

void DecodeRle8Line(StreamByteReader& source, uint8_t* line, size_t lineSize) {
  size_t x = 0;
  for (;;) {
    const uint8_t count = source.ReadByte();
    const uint8_t value = source.ReadByte();
    if (source.Ended()) {
      if (x < lineSize) std::fill(line + x, line + lineSize, uint8_t{0});
      return;
    }
    if (count > 0) {
      const size_t end = std::min(lineSize, x + count);
      if (x < end) std::fill(line + x, line + end, value);
      x += count;
      continue;
    }
    if (IsLineEnd(value)) return;
    if (value == kRleDelta) RaiseDeltaUnsupported();
    for (uint8_t i = 0; i < value; ++i, ++x) {
      const uint8_t literal = source.ReadByte();
      if (x < lineSize) line[x] = literal;
    }
    // Literal runs are padded to a 16-bit boundary.
    if (value % 2 != 0) source.Skip(1);
  }
}

void DecodeRle4Line(StreamByteReader& source, uint8_t* line, size_t lineSize) {
  const size_t pixels = lineSize * 2;
  size_t p = 0;
  for (;;) {
    const uint8_t count = source.ReadByte();
    const uint8_t value = source.ReadByte();
    if (source.Ended()) {
      ZeroFromNibble(line, lineSize, p);
      return;
    }
    if (count > 0) {
      // The run alternates the two nibbles of value, high one first.
      const uint8_t pair[2] = {static_cast<uint8_t>(value >> 4), static_cast<uint8_t>(value & 0x0F)};
      for (uint8_t i = 0; i < count; ++i, ++p)
        if (p < pixels) SetNibble(line, p, pair[i % 2]);
      continue;
    }
    if (IsLineEnd(value)) return;
    if (value == kRleDelta) RaiseDeltaUnsupported();
    const size_t bytes = (value + 1u) / 2;
    for (size_t i = 0; i < bytes; ++i) {
      const uint8_t literal = source.ReadByte();
      const uint8_t nibbles[2] = {static_cast<uint8_t>(literal >> 4), static_cast<uint8_t>(literal & 0x0F)};
      for (size_t k = 0; k < 2 && 2 * i + k < value; ++k, ++p)
        if (p < pixels) SetNibble(line, p, nibbles[k]);
    }
    if (bytes % 2 != 0) source.Skip(1);
  }
}

}  // namespace talvik
